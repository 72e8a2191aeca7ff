// The store a --store setting names: "sqlite:PATH" or "postgres:URI" (with --redis for
// the shared rank index).
#pragma once

#include <memory>
#include <string>

#include "server/settings.hpp"
#include "server/store.hpp"

// Opens it; throws StoreUnavailable or BadSetting with one line saying why not.
std::unique_ptr<Store> open_store(const Settings& settings);
// What the log may say about it: the kind and the file, never a URI's password.
std::string describe_store(const Settings& settings);
