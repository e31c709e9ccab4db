#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

namespace engine {

/// A file of one JSON object per line, written by its own thread so a frame never waits for the disk.
/// Each line is flushed as it is written; when the file grows past the size limit it is renamed to
/// "<path>.1" (replacing the older one) and a fresh file is begun. A file that cannot be written costs a
/// warning and the lines are dropped; a file whose last line was cut off is mended with a line break.
class JsonLinesFile {
public:
    struct Settings {
        /// Bytes; the file is rotated before a line would take it past this.
        std::uintmax_t sizeLimit = 4 * 1024 * 1024;
        /// Lines waiting for the writer; more are dropped (with one warning) until it catches up.
        std::size_t queueLimit = 4096;
    };

    JsonLinesFile(std::string path, Settings settings);
    /// Writes what is queued, then stops the writer.
    ~JsonLinesFile();
    JsonLinesFile(const JsonLinesFile&) = delete;
    JsonLinesFile& operator=(const JsonLinesFile&) = delete;

    /// Queues one line (without its line break). Never blocks on the disk.
    void Append(std::string line);
    /// Waits until every queued line has been written (tests, shutdown).
    void Flush();

    const std::string& path() const { return filePath; }
    /// Lines dropped because the queue was full or the file could not be written.
    std::size_t droppedLines() const;

private:
    void Run();
    bool Write(const std::string& line);
    bool OpenFile();
    void Rotate();

    std::string filePath;
    Settings settings;
    mutable std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<std::string> queue;
    bool stopping = false;
    bool writing = false;
    bool warnedFull = false;
    std::size_t dropped = 0;
    // Used by the writer thread only.
    std::FILE* file = nullptr;
    std::uintmax_t fileSize = 0;
    bool failed = false;
    std::thread writer;
};

} // namespace engine
