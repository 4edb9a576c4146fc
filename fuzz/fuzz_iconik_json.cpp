// Any bytes as iconik's JSON: a file record, a page of records, or the stored mapping (and the
// mapping inferred from a record). Each either decodes to a value that survives its own JSON round
// trip, bytes included, or is refused with the decoder's own error; nothing else may happen.
#include "core/iconik/IconikFailure.h"
#include "core/iconik/IconikFile.h"
#include "core/iconik/IconikMapping.h"
#include "core/link/LinkError.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

template <typename T>
void roundTrip(const T& value) {
    // Stored as bytes and read back, as the mapping is kept in the settings.
    json stored = json::parse(value.toJson().dump());
    if (!(T::fromJson(stored) == value)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    json input = json::parse(data, data + size, nullptr, false);
    if (input.is_discarded()) return 0;
    try {
        pelk::IconikFile file = pelk::IconikFile::fromJson(input);
        roundTrip(file);
        (void)file.available();
        std::string relative = input.contains("relativePath") && input["relativePath"].is_string()
                                   ? input["relativePath"].get<std::string>()
                                   : file.original_name();
        try {
            pelk::IconikMapping mapping = pelk::IconikMapping::infer(file, relative);
            roundTrip(mapping);
            if (!mapping.matches(file, relative)) std::abort();
        } catch (const pelk::IconikFailure&) {
        } catch (const pelk::LinkError&) {
        }
    } catch (const json::exception&) {
    }
    try {
        auto page = input.get<std::vector<pelk::IconikFile>>();
        for (const auto& file : page) (void)file.fullPath();
    } catch (const json::exception&) {
    }
    try {
        pelk::IconikMapping mapping = pelk::IconikMapping::fromJson(input);
        roundTrip(mapping);
        try {
            (void)mapping.serverPath(mapping.storage());
        } catch (const pelk::LinkError&) {
        }
    } catch (const json::exception&) {
    }
    return 0;
}
