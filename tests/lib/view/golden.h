// golden.h - pictures kept beside the tests. A drawn surface is written as PNG and compared
// byte for byte with the kept file (the host's PNG writer is deterministic). To regenerate the
// kept pictures on purpose, run the view's tests with ZELK_UPDATE_GOLDEN=1 and look at every
// changed file before committing it.
#pragma once
#include <host.h>
#include <gtest/gtest.h>
#include "viewtest.h"

#include <cstdlib>
#include <string>

inline std::string GoldenPath(const std::string& strName)
{
    return std::string(ZELK_TEST_DIR) + "/golden/" + strName + ".png";
}

// Compares pixels with the kept picture; on a difference the drawn picture is left in the
// test's temporary folder for a look.
inline void ExpectGoldenPixels(const host::Pixels& px, const std::string& strName)
{
    std::string strKept = GoldenPath(strName);
    const char* pszUpdate = getenv("ZELK_UPDATE_GOLDEN");
    if (pszUpdate && *pszUpdate == '1') {
        ASSERT_TRUE(host::WritePng(strKept.c_str(), px));
        return;
    }
    std::string strDrawn = HostTemp(strName + ".png");
    ASSERT_TRUE(host::WritePng(strDrawn.c_str(), px));
    std::string kept = ReadHostFile(strKept), drawn = ReadHostFile(strDrawn);
    ASSERT_FALSE(kept.empty()) << "no kept picture " << strKept;
    EXPECT_TRUE(kept == drawn) << strName << " differs from the kept picture; drawn: " << strDrawn;
    if (kept == drawn)
        remove(strDrawn.c_str());
}

// The pixels behind the DC against the kept picture.
inline void ExpectGolden(HDC hdc, const std::string& strName)
{
    host::Pixels px;
    ASSERT_TRUE(host::ReadDC(hdc, &px));
    ExpectGoldenPixels(px, strName);
}
