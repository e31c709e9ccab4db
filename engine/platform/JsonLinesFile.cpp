/*
 * Passes lines from the game's threads to one writer thread through a bounded queue. Append puts a
 * line in under the mutex and wakes the writer; Run takes lines out in order and writes them with
 * the mutex released. The file handle, its size and the failure flag belong to the writer alone,
 * so they need no lock. Flush and the destructor wait for the queue to drain.
 */
#include "engine/platform/JsonLinesFile.h"

#include "engine/core/Log.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

namespace engine {

JsonLinesFile::JsonLinesFile(std::string path, Settings settings)
    : filePath(std::move(path)), settings(settings) {
    writer = std::thread([this] { Run(); });
}

JsonLinesFile::~JsonLinesFile() {
    {
        std::lock_guard lock(mutex);
        // Set under the mutex, or the writer could miss the wake-up between testing its condition
        // and going to sleep.
        stopping = true;
    }
    wake.notify_one();
    // Once the writer has ended, this thread may touch the file handle.
    writer.join();
    if (file) {
        std::fclose(file);
    }
}

void JsonLinesFile::Append(std::string line) {
    {
        std::lock_guard lock(mutex);
        if (queue.size() >= settings.queueLimit) {
            ++dropped;
            if (!warnedFull) {
                warnedFull = true;
                Log::Warning("analytics: " + filePath + " is falling behind; events are dropped");
            }
            return;
        }
        // A line that fits ends the spell of dropping, so the next overflow warns again.
        warnedFull = false;
        queue.push_back(std::move(line));
    }
    wake.notify_one();
}

void JsonLinesFile::Flush() {
    std::unique_lock lock(mutex);
    // An empty queue is not enough: Run removes a line before writing it, and `writing` covers
    // that gap. Lines that fail to be written count as done too, so a broken file does not hold
    // this up.
    idle.wait(lock, [this] { return queue.empty() && !writing; });
}

std::size_t JsonLinesFile::droppedLines() const {
    std::lock_guard lock(mutex);
    return dropped;
}

void JsonLinesFile::Run() {
    std::unique_lock lock(mutex);
    for (;;) {
        wake.wait(lock, [this] { return stopping || !queue.empty(); });
        // Stopping ends the thread only once the queue is empty, so lines queued before the
        // destructor are still handled.
        if (queue.empty() && stopping) {
            return;
        }
        std::string line = std::move(queue.front());
        queue.pop_front();
        writing = true;
        // The lock is released for the disk work, so Append and droppedLines need not wait for it.
        lock.unlock();
        bool written = Write(line);
        lock.lock();
        writing = false;
        if (!written) {
            ++dropped;
        }
        if (queue.empty()) {
            idle.notify_all();
        }
    }
}

bool JsonLinesFile::OpenFile() {
    namespace fs = std::filesystem;
    std::error_code error;
    // An error here is not looked at, because opening the file fails as well if the folder is
    // missing.
    fs::create_directories(fs::path(filePath).parent_path(), error);
    // Append mode sends each write to the end, and the + allows the last byte to be read back.
    file = std::fopen(filePath.c_str(), "a+b");
    if (!file) {
        Log::Warning("analytics: cannot write " + filePath + " (" + std::strerror(errno) +
                     "); its events are not kept");
        return false;
    }
    std::fseek(file, 0, SEEK_END);
    long size = std::ftell(file);
    fileSize = size > 0 ? static_cast<std::uintmax_t>(size) : 0;
    if (fileSize > 0) {
        // A game that was killed mid-line leaves half an object; the next one starts on its own line.
        std::fseek(file, -1, SEEK_END);
        int last = std::fgetc(file);
        // C requires a seek between reading and writing on the same stream.
        std::fseek(file, 0, SEEK_END);
        if (last != '\n') {
            Log::Warning("analytics: " + filePath +
                         " ends in a cut-off line; it is closed with a line break");
            std::fputc('\n', file);
            ++fileSize;
        }
    }
    return true;
}

void JsonLinesFile::Rotate() {
    std::fclose(file);
    file = nullptr;
    std::error_code error;
    std::filesystem::rename(filePath, filePath + ".1", error);
    if (error) {
        Log::Warning("analytics: cannot rotate " + filePath + " (" + error.message() + "); it starts afresh");
        // If the old file stayed in place, it would be reopened at its full size and rotated again
        // for the next line.
        std::filesystem::remove(filePath, error);
    }
    fileSize = 0;
}

bool JsonLinesFile::Write(const std::string& line) {
    // One failure is final for this object: later lines are counted as dropped without another try
    // or warning.
    if (failed) {
        return false;
    }
    if (!file && !OpenFile()) {
        failed = true;
        return false;
    }
    // The 1 is the line break. With a limit of 100 and 90 bytes written, a line of 9 still fits
    // and one of 10 rotates. An empty file takes a line of any length, since rotating would gain
    // nothing.
    if (fileSize > 0 && fileSize + line.size() + 1 > settings.sizeLimit) {
        Rotate();
        if (!OpenFile()) {
            failed = true;
            return false;
        }
    }
    bool ok = std::fwrite(line.data(), 1, line.size(), file) == line.size() &&
              std::fputc('\n', file) != EOF && std::fflush(file) == 0;
    if (!ok) {
        Log::Warning("analytics: writing " + filePath + " failed (" + std::strerror(errno) +
                     "); its events are not kept");
        failed = true;
        return false;
    }
    fileSize += line.size() + 1;
    return true;
}

} // namespace engine
