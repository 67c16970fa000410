// The face description documents in art/ and common/art/ are written by the face generator from its own numbers
// (tools/facegen/rig.py). Its document writer needs nothing but Python, so the stored documents are checked against
// it here: a number changed in the generator without writing the documents again, or a document edited by hand,
// fails. FaceRigTests.cpp then holds the code's numbers to the stored documents.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

namespace
{
TEST (FaceDocuments, AreWhatTheFaceGeneratorWrites)
{
    const std::string command = std::string (TARNWICK_PYTHON3) +
                                " \"" TARNWICK_SOURCE_DIR "/tools/facegen/documents.py\" check \"" TARNWICK_SOURCE_DIR
                                "\" 2>&1";
    FILE* pipe = popen (command.c_str(), "r");
    ASSERT_NE (pipe, nullptr) << command;

    std::string output;
    std::array<char, 256> chunk{};
    while (fgets (chunk.data(), (int)chunk.size(), pipe) != nullptr)
        output += chunk.data();

    EXPECT_EQ (pclose (pipe), 0) << command << "\n" << output;
}
} // namespace
