#include "core/link/LinkError.h"
#include "core/link/PelkLink.h"

#include <gtest/gtest.h>

using pelk::LinkError;
using pelk::PelkLink;
using Code = LinkError::Code;

TEST(PelkLink, EmptyPathNamesTheShareRoot) {
    PelkLink link("");
    EXPECT_EQ(link.url().string(), "pelklink://nas?v=1&server=pelk-nas&share=PELK-NAS-1&path=");
    EXPECT_EQ(link.displayName(), "PELK-NAS-1");
    EXPECT_EQ(PelkLink(link.url()).relativePath(), "");
}
