// The page's files, served from "/" out of one folder, so that one server gives the
// page and its services from one origin. A file with a precompressed copy beside it
// (NAME.br, NAME.gz) is sent as that copy to a browser that takes it, brotli first.
#pragma once

#include <filesystem>

#include "server/http.hpp"

class Site {
public:
    explicit Site(std::filesystem::path root);
    // The file the request names, or a 404; never a file outside the folder.
    Response serve(const Request& request) const;

private:
    std::filesystem::path root_;
};
