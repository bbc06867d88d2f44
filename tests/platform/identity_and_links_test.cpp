// Two decisions about what the file system reports, made without it: when
// two identities are the same file, and which reparse points are links.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/file_identity.h"
#include "platform/reparse_points.h"

namespace {

using platform::FileIdentity;

// The parts are volume, low half and high half, in that order. Equality is not reflexive here: an
// identity whose two halves are both 0 is unknown and equals nothing, itself included, so two
// files on a volume without identities are not taken for one. One nonzero half is enough to be
// known, as {0x1234, 0, 9} shows.
TEST(FileIdentityTest, SameOnlyWhenKnownAndEqualInEveryPart) {
    const FileIdentity index{0x1234, 77, 0};  // a 64-bit index
    struct Case {
        const char* name;
        FileIdentity a, b;
        bool same;
    } const cases[] = {
        {"the same 64-bit index", index, index, true},
        {"the same 128-bit identity", {0x1234, 5, 9}, {0x1234, 5, 9}, true},
        {"another volume", index, {0x1235, 77, 0}, false},
        {"another index", index, {0x1234, 78, 0}, false},
        {"only the high half differs", {0x1234, 5, 9}, {0x1234, 5, 8}, false},
        {"only the high half set", {0x1234, 0, 9}, {0x1234, 0, 9}, true},
        // A file system that gives no identity reports zeros for every file.
        {"both unknown", {0x1234, 0, 0}, {0x1234, 0, 0}, false},
        {"unknown and known", {0x1234, 0, 0}, index, false},
        {"known and unknown", index, {0x1234, 0, 0}, false},
        {"all zeros", {}, {}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a == c.b, c.same) << c.name;
        // Both orders are tried because a check for an unknown side could be made on one operand
        // only.
        EXPECT_EQ(c.b == c.a, c.same) << c.name;
        EXPECT_EQ(c.a != c.b, !c.same) << c.name;
    }
    const FileIdentity unknown{};
    EXPECT_FALSE(unknown == unknown);
    EXPECT_FALSE(unknown.Known());
    EXPECT_TRUE(index.Known());
}

// A tag counts only when the reparse attribute 0x400 is set. Then bit 0x20000000, the name
// surrogate bit of Windows' reparse tags, decides: 0xA0000003 and 0x20001234 have it, 0x9000001A
// and 0x80000013 do not. Tag 0 lacks the bit but is still a link, so an entry whose tag could not
// be read is treated as one.
TEST(ReparsePointTest, OnlyNameSurrogatesAndUnknownTagsAreLinks) {
    constexpr std::uint32_t kFolder = 0x10;
    constexpr std::uint32_t kReparse = 0x400;
    struct Case {
        const char* name;
        std::uint32_t attributes;
        std::uint32_t tag;
        bool link;
    } const cases[] = {
        {"a plain folder", kFolder, 0, false},
        {"a plain folder, stray tag", kFolder, 0xA000000C, false},
        {"a symbolic link", kFolder | kReparse, 0xA000000C, true},
        {"a junction or mount point", kFolder | kReparse, 0xA0000003, true},
        {"a tag of 0 (Wine's links), or one not read", kFolder | kReparse, 0, true},
        {"an unknown name surrogate", kFolder | kReparse, 0x20001234, true},
        {"a cloud-file placeholder", kFolder | kReparse, 0x9000001A, false},
        {"a cloud-file placeholder of another provider", kFolder | kReparse, 0x9000701A, false},
        {"a deduplicated entry", kFolder | kReparse, 0x80000013, false},
        {"a hidden system placeholder", kFolder | kReparse | 0x6, 0x9000001A, false},
        {"a linked file", kReparse | 0x20, 0xA000000C, true},
        {"a plain file", 0x20, 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::IsLinkReparsePoint(c.attributes, c.tag), c.link) << c.name;
    }
}

}  // namespace
