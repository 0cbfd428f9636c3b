// Every input that once crashed or hung a parser under fuzzing, kept under regressions/<entry
// point>/, goes again through the entry point that found it.
#include "fuzz_targets.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Entries(const std::string& dir)
{
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d))
            if (e->d_name[0] != '.')
                names.push_back(e->d_name);
        closedir(d);
    }
    return names;
}

const std::string kRegressions = std::string(ZELK_TEST_DIR) + "/regressions";

TEST(FuzzRegressions, EveryFolderNamesAnEntryPoint)
{
    for (const std::string& name : Entries(kRegressions))
        EXPECT_NE(nullptr, fuzz::FindTarget(name)) << "regressions/" << name;
}

TEST(FuzzRegressions, KeptInputsPassThroughTheirEntryPoints)
{
    for (const fuzz::Target& t : fuzz::Targets()) {
        // The empty input and one byte first: every entry point takes them.
        const uint8_t abOne[1] = {0};
        t.pfnRun(abOne, 0);
        t.pfnRun(abOne, 1);
        std::string dir = kRegressions + "/" + t.pszName;
        for (const std::string& file : Entries(dir)) {
            SCOPED_TRACE(std::string(t.pszName) + "/" + file);
            std::ifstream in(dir + "/" + file, std::ios::binary);
            std::stringstream ss;
            ss << in.rdbuf();
            std::string data = ss.str();
            std::vector<uint8_t> bytes(data.begin(), data.end());   // exactly its size, for the sanitizer
            t.pfnRun(bytes.data(), bytes.size());
        }
    }
}

} // namespace
