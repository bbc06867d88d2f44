// The resources of ORVCleanP.exe, read back from the file itself.
#include <windows.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>

#include "platform/handle.h"
#include "tests/support/fixtures.h"
#include "ui/style.h"
#include "version.h"

namespace {

using UniqueModule = platform::UniqueHandle<platform::NullHandleTraits<HMODULE, &FreeLibrary>>;

// Fixture for reading resources out of the built program. SetUp maps the file once per test and
// Resource returns views into that mapping, so a view must not be used after module_ lets go of
// it. The version block test ignores module_ and opens both programs by path.
class ResourcesTest : public testing::Test {
  protected:
    void SetUp() override {
        // Mapped as data, the program's code is not run and its imports are not resolved, so the
        // tests can also read an executable of another architecture than their own.
        module_.Reset(LoadLibraryExW(path_.c_str(), nullptr,
                                     LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
        // A fatal failure in SetUp makes gtest skip the test body, so no test goes on with a null
        // module.
        ASSERT_NE(module_.Get(), nullptr) << "cannot load " << testing::PrintToString(path_);
    }

    // Finds a resource by name or by MAKEINTRESOURCEW number and returns its bytes without copying
    // them. A missing resource gives an empty view, which the callers check before they use it.
    std::string_view Resource(const wchar_t* name, const wchar_t* type) const {
        HRSRC info = FindResourceW(module_.Get(), name, type);
        HGLOBAL data = info ? LoadResource(module_.Get(), info) : nullptr;
        if (data == nullptr) {
            return {};
        }
        // The length has to come from the resource directory, since resource data need not end in
        // a zero.
        return {static_cast<const char*>(LockResource(data)), SizeofResource(module_.Get(), info)};
    }

    const std::wstring path_ = testsupport::ExecutableFolder() + L"ORVCleanP.exe";
    UniqueModule module_;
};

// The colour limits are sums of three channels: a face of 230, 235, 240 adds up to 705 and passes
// the 600 limit, a text of 30, 40, 50 adds up to 120 and stays under 240.
TEST_F(ResourcesTest, CarriesTheIcebergClassicoStyle) {
    std::string_view description = Resource(L"ICEBERGCLASSICO", L"VCLSTYLE");
    ASSERT_FALSE(description.empty());
    auto style = ui::ParseStyle(description);
    ASSERT_TRUE(style.has_value());
    EXPECT_EQ(style->name, L"Iceberg Classico");
    // Cool and light: a light face, with more blue than red in it, and dark text.
    EXPECT_GT(GetRValue(style->face) + GetGValue(style->face) + GetBValue(style->face), 3 * 200);
    EXPECT_GT(GetBValue(style->face), GetRValue(style->face));
    EXPECT_LT(GetRValue(style->text) + GetGValue(style->text) + GetBValue(style->text), 3 * 80);
}

TEST_F(ResourcesTest, PicturesHaveTheirSizes) {
    struct Case {
        const wchar_t* name;
        int size;
    } const icons[] = {{L"MAINICON", 32}, {L"OBSPICTURE", 24}};
    for (const Case& c : icons) {
        // Zero width and height without LR_DEFAULTSIZE load the icon at its stored size. Otherwise
        // Windows could scale it and the size check would prove nothing.
        const platform::UniqueIcon icon(
            static_cast<HICON>(LoadImageW(module_.Get(), c.name, IMAGE_ICON, 0, 0, 0)));
        ASSERT_NE(icon.Get(), nullptr) << testing::PrintToString(std::wstring(c.name));
        ICONINFO info{};
        // GetIconInfo creates two new bitmaps that the caller must delete, hence the two owners
        // below, even though only the colour one is measured.
        ASSERT_TRUE(GetIconInfo(icon.Get(), &info));
        const platform::UniqueBitmap colourBits(info.hbmColor);
        const platform::UniqueBitmap maskBits(info.hbmMask);
        BITMAP colour{};
        GetObjectW(colourBits.Get(), sizeof colour, &colour);
        EXPECT_EQ(colour.bmWidth, c.size);
        EXPECT_EQ(colour.bmHeight, c.size);
    }
}

// 93 pictures of 16 x 16 in one strip: the three on the buttons are drawn,
// every other one is blank (fully transparent).
TEST_F(ResourcesTest, ToolbarPicturesShowOnlyTheThreeButtons) {
    // LR_CREATEDIBSECTION keeps the stored pixel format and gives direct access to the bits, which
    // the alpha count needs.
    const platform::UniqueBitmap strip(static_cast<HBITMAP>(
        LoadImageW(module_.Get(), L"BUTTONIMAGES", IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
    ASSERT_NE(strip.Get(), nullptr);
    DIBSECTION dib{};
    // GetObjectW fills a whole DIBSECTION only for a DIB section. For another bitmap it returns a
    // smaller size, and there would be no pixel pointer to read.
    ASSERT_EQ(GetObjectW(strip.Get(), sizeof dib, &dib), static_cast<int>(sizeof dib));
    EXPECT_EQ(dib.dsBm.bmWidth, 93 * 16);
    EXPECT_EQ(dib.dsBm.bmHeight, 16);
    // Fatal, because the index below steps four bytes per pixel.
    ASSERT_EQ(dib.dsBm.bmBitsPixel, 32);
    const auto* pixels = static_cast<const unsigned char*>(dib.dsBm.bmBits);
    for (int picture = 0; picture < 93; ++picture) {
        int opaque = 0;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                // Byte 3 of each pixel is its alpha. Picture 29, row 2, column 5 is pixel 2 * 1488
                // + 464 + 5 = 3445, so its alpha is byte 13783. Rows stored bottom-up would not
                // change the count.
                opaque += pixels[(y * dib.dsBm.bmWidth + picture * 16 + x) * 4 + 3] != 0;
            }
        }
        const bool shown = picture == 29 || picture == 30 || picture == 65;
        if (shown) {
            EXPECT_GT(opaque, 40) << "picture " << picture << " is drawn";
        } else {
            EXPECT_EQ(opaque, 0) << "picture " << picture << " is blank";
        }
    }
}

TEST_F(ResourcesTest, ManifestAsksForCommonControls6AndTheUsersRights) {
    std::string manifest(Resource(MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24)));  // RT_MANIFEST
    ASSERT_FALSE(manifest.empty());
    // Plain text searches: the name and version attributes must stand side by side, in this order
    // and with one space between them.
    for (const char* part : {
             "name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"",
             "level=\"asInvoker\"",
             "{e2011457-1546-43c5-a5fe-008deee3d3f0}",  // Vista
             "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",  // 7
             "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",  // 8
             "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",  // 8.1
             "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",  // 10
         }) {
        EXPECT_NE(manifest.find(part), std::string::npos) << part;
    }
    EXPECT_EQ(manifest.find("dpiAware"), std::string::npos);
    EXPECT_EQ(manifest.find("dpiAwareness"), std::string::npos);
}

// A manifest that names another architecture than the executable's makes
// Windows bind the Common Controls of that architecture: a 64-bit program
// asking for the x86 ones does not start (c000007b).
TEST_F(ResourcesTest, ManifestNamesTheArchitectureOfItsExecutable) {
    const std::string image = testsupport::ReadAllBytes(path_);
    ASSERT_GT(image.size(), sizeof(IMAGE_DOS_HEADER));
    IMAGE_DOS_HEADER dos;
    memcpy(&dos, image.data(), sizeof dos);
    // e_lfanew leads to the four-byte PE signature, and the file header follows it. Both must lie
    // inside the file before the copy below.
    ASSERT_LT(static_cast<size_t>(dos.e_lfanew) + 4 + sizeof(IMAGE_FILE_HEADER), image.size());
    IMAGE_FILE_HEADER file;
    memcpy(&file, image.data() + dos.e_lfanew + 4, sizeof file);
    // An unknown machine becomes "?", so a manifest that names a real architecture fails.
    const char* expected = file.Machine == IMAGE_FILE_MACHINE_AMD64  ? "amd64"
                           : file.Machine == IMAGE_FILE_MACHINE_I386 ? "x86"
                                                                     : "?";

    const std::string manifest(Resource(MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24)));
    const std::string key = "processorArchitecture=\"";
    // Counted because a manifest without the attribute would skip the loop and pass unchecked.
    int named = 0;
    for (size_t at = manifest.find(key); at != std::string::npos; at = manifest.find(key, at)) {
        // Moves past the key to its value, which also keeps the next search from finding the same
        // place. With the key at 100, the value starts at 123, and "amd64" ends at the quote at
        // 128.
        at += key.size();
        const std::string value = manifest.substr(at, manifest.find('"', at) - at);
        EXPECT_TRUE(value == expected || value == "*") << value << " in a " << expected << " exe";
        ++named;
    }
    EXPECT_EQ(named, 2);  // the program's own identity and the Common Controls
}

// Both programs carry the same version block, with the version that their
// logs and the release zip's name carry too.
TEST_F(ResourcesTest, VersionBlockNamesTheProgram) {
    for (const std::wstring program : {L"ORVCleanP", L"ORVCleanC"}) {
        SCOPED_TRACE(testing::PrintToString(program));
        const std::wstring path = testsupport::ExecutableFolder() + program + L".exe";
        DWORD handle = 0;
        const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &handle);
        ASSERT_GT(size, 0u);
        // VerQueryValueW returns pointers into this buffer, so it must outlive translation, text
        // and fixed.
        std::string block(size, '\0');
        ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, block.data()));

        struct Translation {
            WORD language;
            WORD codePage;
        }* translation = nullptr;
        UINT length = 0;
        ASSERT_TRUE(VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation",
                                   reinterpret_cast<void**>(&translation), &length));
        ASSERT_GE(length, sizeof(Translation));
        EXPECT_EQ(translation->language, 0x0409);  // US English
        EXPECT_EQ(translation->codePage, 1252);

        struct Value {
            const wchar_t* key;
            std::wstring text;
        } const values[] = {
            {L"FileDescription", program},
            {L"ProductName", program},
            {L"OriginalFilename", program + L".exe"},
            {L"FileVersion", ORV_VERSION_WIDE},
            {L"ProductVersion", ORV_VERSION_WIDE},
        };
        for (const Value& v : values) {
            wchar_t* text = nullptr;
            // The block's name is the language and code page checked above, in hex: 0409, then
            // 04E4, which is 1252.
            const std::wstring query = std::wstring(L"\\StringFileInfo\\040904E4\\") + v.key;
            ASSERT_TRUE(VerQueryValueW(block.data(), query.c_str(), reinterpret_cast<void**>(&text),
                                       &length))
                << testing::PrintToString(query);
            EXPECT_EQ(std::wstring(text), v.text);
        }

        VS_FIXEDFILEINFO* fixed = nullptr;
        ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
        EXPECT_EQ(fixed->dwFileVersionMS, (ORV_VERSION_MAJOR << 16u) | ORV_VERSION_MINOR);
        EXPECT_EQ(fixed->dwFileVersionLS, (ORV_VERSION_PATCH << 16u) | ORV_VERSION_TWEAK);
    }
}

}  // namespace
