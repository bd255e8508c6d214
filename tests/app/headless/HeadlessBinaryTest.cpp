// The headless program starts without the desktop's libraries: no window, GL or audio library is
// among what it links, so a headless run never loads them.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

TEST(HeadlessBinary, LinksNoWindowGlOrAudioLibrary) {
    std::FILE* pipe = ::popen((std::string("ldd ") + TB_BINARY + " 2>&1").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string libraries;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe))
        libraries += buffer;
    ::pclose(pipe);
    ASSERT_NE(libraries.find("libc.so"), std::string::npos) << libraries;
    for (const char* desktopOnly : {"libSDL2", "libGL", "libEGL", "libopenal", "libX11", "libasound"})
        EXPECT_EQ(libraries.find(desktopOnly), std::string::npos) << desktopOnly << " in\n" << libraries;
}

} // namespace
