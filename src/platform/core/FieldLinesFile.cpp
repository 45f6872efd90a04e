#include "platform/core/FieldLinesFile.h"

#include "platform/core/Log.h"

namespace platform {

FieldLinesFile::FieldLinesFile(std::filesystem::path file, AtomicFile writer, std::string_view kind,
                               std::string_view header, std::size_t fields)
    : file_(std::move(file)), writer_(std::move(writer)), kind_(kind), header_(header), fields_(fields) {}

std::vector<FieldLines::Row> FieldLinesFile::load() const {
    const auto text = AtomicFile::read(file_);
    if (!text) return {};
    auto rows = FieldLines::decode(*text, header_, fields_);
    if (!rows) {
        log(kind_ + ": " + file_.string() + " is not readable, starting empty");
        return {};
    }
    return std::move(*rows);
}

bool FieldLinesFile::store(const std::vector<FieldLines::Row>& rows) const {
    if (!writer_.write(file_, FieldLines::encode(header_, rows), 0600)) {
        log(kind_ + ": cannot write " + file_.string());
        return false;
    }
    return true;
}

}  // namespace platform
