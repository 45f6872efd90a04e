#pragma once

#include <string>

namespace tracker::standin {

// The file that tells the stand-in's port to whoever started it. Written beside its place under a
// name of its own, then renamed over: a reader finds the whole port or none. Only a regular file
// is replaced; a FIFO, a device, a link or a folder at the place is left as it is.
class PortFile {
public:
    // Why the port could not be written, or empty when it was. Nothing is left beside the place
    // when it fails.
    static std::string write(const std::string& path, int port);
};

}  // namespace tracker::standin
