/*
 * Checks a writer of JSON lines against real files in a temporary folder: rotation by size, an
 * unfinished last line, and a path that cannot be opened. The files are read back only after a
 * flush or after the writer is destroyed.
 */
#include "engine/platform/JsonLinesFile.h"
#include "tests/support/ProgramRunner.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

TEST(JsonLinesFile, WritesEveryLineFlushedAndRotatesBeforeTheSizeLimit) {
    TempFolder temp;
    std::string path = temp.path() + "/events.jsonl";
    // The queue limit of 100 is far above the five lines appended, so a full queue cannot be what
    // drops one.
    engine::JsonLinesFile file(path, {.sizeLimit = 30, .queueLimit = 100});
    for (const char* line : {R"({"n":1})", R"({"n":2})", R"({"n":3})", R"({"n":4})", R"({"n":5})"}) {
        file.Append(line);
    }
    file.Flush();
    // Eight bytes a line: three fit under 30 bytes, the fourth begins a new file.
    EXPECT_EQ(ReadAll(path + ".1"), "{\"n\":1}\n{\"n\":2}\n{\"n\":3}\n");
    EXPECT_EQ(ReadAll(path), "{\"n\":4}\n{\"n\":5}\n");
    EXPECT_EQ(file.droppedLines(), 0u);
}

TEST(JsonLinesFile, ACutOffLastLineIsClosedAndTheNextEventStartsOnItsOwnLine) {
    TempFolder temp;
    std::string path = temp.path() + "/events.jsonl";
    // The unnamed stream closes at the end of this statement, so the fragment is on disk before
    // the writer opens the file.
    std::ofstream(path) << "{\"n\":1}\n{\"n\":";
    engine::LogCapture log;
    {
        // No flush is called here: leaving the scope destroys the writer, which has to put the
        // line on disk before the file is read.
        engine::JsonLinesFile file(path, {});
        file.Append(R"({"n":2})");
    }
    EXPECT_EQ(ReadAll(path), "{\"n\":1}\n{\"n\":\n{\"n\":2}\n");
    EXPECT_EQ(log.Count("cut-off line"), 1);
}

TEST(JsonLinesFile, AFileThatCannotBeWrittenCostsOneWarningAndDropsItsLines) {
    TempFolder temp;
    // A folder where the file should be: it cannot be opened for writing, whoever runs the test.
    std::string path = temp.path() + "/events.jsonl";
    std::filesystem::create_directory(path);
    engine::LogCapture log;
    engine::JsonLinesFile file(path, {});
    file.Append("{}");
    file.Append("{}");
    file.Flush();
    EXPECT_EQ(file.droppedLines(), 2u);
    EXPECT_EQ(log.Count("cannot write " + path), 1);
}
