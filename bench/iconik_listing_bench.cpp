// The cost of a full iconik listing once its pages have arrived: 100 pages of 100 file records decoded,
// walked and matched through a mapping to the one asset of a share item. Network excluded.
#include "core/iconik/IconikEndpoints.h"
#include "core/iconik/IconikListing.h"
#include "core/iconik/IconikLookup.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <string>
#include <vector>

namespace {

const std::string origin = "https://iconik.test";
const std::string storage = "6f1c2a3e-9b7d-4e2f-8a1b-0c9d8e7f6a5b";
const std::string item = "Projects/Spring 2026/Interviews & B-roll/Café #3/clip 0042.mov";
const pelk::IconikMapping mapping(storage, "/Volumes/PELK-NAS-1", false);

std::string uuid(int n) {
    char text[37];
    std::snprintf(text, sizeof text, "%08x-4e5f-4a6b-8c7d-9e0f1a2b3c4d", n);
    return text;
}

// A file record: the keys the client reads and the record's id, or with everything else iconik sends
// about a file too (dates, checksum, formats, metadata), which the decoder must read past.
nlohmann::json record(int n, bool theItem, bool full) {
    std::string name = theItem ? "clip 0042.mov" : "clip " + std::to_string(n) + ".mov";
    // Every third one with its accent decomposed.
    std::string cafe = n % 3 == 0 ? "Cafe\u0301" : "Caf\u00e9";
    nlohmann::json record = {
        {"id", uuid(n + 1000000)},
        {"asset_id", theItem ? uuid(42) : uuid(n)},
        {"storage_id", storage},
        {"directory_path", "Volumes/PELK-NAS-1/Projects/Spring 2026/Interviews & B-roll/" + cafe + " #3"},
        {"original_name", name},
        {"status", "CLOSED"},
        {"type", "FILE"},
    };
    if (!full) return record;
    record.update({
        {"name", name},
        {"size", 123456789 + n},
        {"checksum", "d41d8cd98f00b204e9800998ecf8427e"},
        {"date_created", "2026-03-01T10:00:00.123456+00:00"},
        {"date_modified", "2026-03-01T10:05:00.654321+00:00"},
        {"file_date_created", "2026-02-28T18:30:00+00:00"},
        {"file_date_modified", "2026-02-28T18:30:00+00:00"},
        {"file_set_id", uuid(n + 2000000)},
        {"format_id", uuid(n + 3000000)},
        {"parent_id", nullptr},
        {"system_domain_id", uuid(7)},
        {"user_id", uuid(8)},
        {"metadata", {{"codec", "prores"}, {"frames", 1440}, {"tags", {"a", "b"}}}},
    });
    return record;
}

std::vector<std::string> recordedPages(const std::string& firstURL, int pages, int perPage, bool full) {
    std::vector<std::string> bodies;
    for (int p = 0; p < pages; ++p) {
        nlohmann::json page = {{"objects", nlohmann::json::array()}};
        for (int r = 0; r < perPage; ++r) {
            int n = p * perPage + r;
            page["objects"].push_back(record(n, n == pages * perPage / 2, full));
        }
        if (p + 1 < pages) page["next_url"] = firstURL + "&page=" + std::to_string(p + 2);
        page["total"] = pages * perPage;
        bodies.push_back(page.dump());
    }
    return bodies;
}

void BM_ListingDecodeAndMatch(benchmark::State& state) {
    pelk::IconikEndpoints endpoints(origin);
    pelk::IconikLookup lookup(endpoints, item, mapping);
    const std::vector<std::string> bodies =
        recordedPages(lookup.listingURL().string(), 100, 100, state.range(0) != 0);
    std::size_t bytes = 0;
    for (const auto& body : bodies) bytes += body.size();
    for (auto _ : state) {
        pelk::IconikListing listing(endpoints, lookup.listingURL());
        std::size_t page = 0;
        while (listing.next()) listing.receive(bodies[page++]);
        std::string asset = lookup.assetID(listing.takeFiles());
        if (asset != uuid(42)) state.SkipWithError("wrong asset");
        benchmark::DoNotOptimize(asset);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_ListingDecodeAndMatch)->ArgName("full")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The floor under the figure above: nlohmann's lexer reading the same pages, building nothing.
void BM_LexOnly(benchmark::State& state) {
    pelk::IconikEndpoints endpoints(origin);
    pelk::IconikLookup lookup(endpoints, item, mapping);
    const std::vector<std::string> bodies =
        recordedPages(lookup.listingURL().string(), 100, 100, state.range(0) != 0);
    for (auto _ : state) {
        for (const auto& b : bodies) benchmark::DoNotOptimize(nlohmann::json::accept(b));
    }
}
BENCHMARK(BM_LexOnly)->ArgName("full")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
