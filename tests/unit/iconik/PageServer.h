#pragma once

#include "core/iconik/IconikFile.h"
#include "core/iconik/IconikListing.h"

#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// Page bodies by URL text, standing in for iconik's listings: walks a listing through them the way
// the client does and records the URLs it was asked for.
struct PageServer {
    std::map<std::string, std::string> bodies;
    std::vector<std::string> requested;

    void add(const std::string& url, const std::vector<pelk::IconikFile>& files,
             std::optional<nlohmann::json> next_url = std::nullopt,
             std::optional<nlohmann::json> total = {}) {
        nlohmann::json page = {{"objects", nlohmann::json::array()}};
        for (const auto& file : files) page["objects"].push_back(file.toJson());
        if (next_url) page["next_url"] = *next_url;
        if (total) page["total"] = *total;
        bodies[url] = page.dump();
    }

    std::vector<pelk::IconikFile> walk(pelk::IconikListing& listing) {
        while (auto url = listing.next()) {
            requested.push_back(url->string());
            auto body = bodies.find(url->string());
            if (body == bodies.end()) throw std::runtime_error("no page at " + url->string());
            listing.receive(body->second);
        }
        return listing.takeFiles();
    }
};
