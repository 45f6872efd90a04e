#pragma once

// The floor the answer readers are measured against: libxml2 building its tree of the same
// bytes with the service's reading options, and nothing more.
#include <benchmark/benchmark.h>
#include <libxml/parser.h>

#include <string>

namespace bench {

// The options of the service's tree reader: UTF-8 forced, blanks dropped, no network. Its streamed
// read of form answers takes the same, but for keeping CDATA sections apart from text.
inline constexpr int kBareParseOptions =
    XML_PARSE_NOBLANKS | XML_PARSE_NOCDATA | XML_PARSE_NONET | XML_PARSE_IGNORE_ENC | XML_PARSE_COMPACT;

inline void bareParse(const std::string& bytes) {
    xmlDocPtr doc =
        xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, "UTF-8", kBareParseOptions);
    benchmark::DoNotOptimize(doc);
    xmlFreeDoc(doc);
}

}  // namespace bench
