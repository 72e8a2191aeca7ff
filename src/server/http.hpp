// One HTTP exchange as the server's handlers see it, with no trace of the library that
// read it off the wire: the request as it came, and the answer to send.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct Request {
    std::string method;  // "GET", "POST", ...
    std::string path;    // the target without its query, as sent (not decoded)
    std::map<std::string, std::string> query;  // decoded; a repeated key keeps its first value
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;
    std::string peer;  // the client's address, "127.0.0.1"

    // The header `name` (lower case), or "" when it was not sent.
    std::string_view header(const std::string& name) const;
};

struct Response {
    int status = 200;
    std::string content_type = "application/json";
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
};

// "%41+b" as "A b" (in a query, `plus_is_space`) or "A+b" (in a path); false for a
// malformed escape.
bool percent_decode(std::string_view in, std::string& out, bool plus_is_space);

// Splits "/a/b?x=1&y=%20" into its path and decoded query; false for a malformed escape.
bool split_target(std::string_view target, std::string& path, std::map<std::string, std::string>& query);
