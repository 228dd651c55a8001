// The program's resources read back under Wine as Windows reads them: the
// icon group freeglut's window class loads, the version details Explorer
// shows under Properties, and the manifest the loader applies; and the icon
// in the title bar of the program's window.
//
// Usage: resource-tests CASE PROGRAM ICON, where PROGRAM is the built
// texture-mapping.exe and ICON the .ico built into it.
#include "app/windows/toolkit_window_class.h"
#include "tests/windows/check.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <vector>

static std::wstring programPath, iconPath;

static const wchar_t mainTitle[] = L"17 - Texture Mapping";
// Long enough for a slow machine to start the program.
static const DWORD waitLimit = 20000;

static std::wstring widen(const char* text)
{
    const int size = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    std::wstring wide(static_cast<size_t>(size > 0 ? size : 1), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text, -1, &wide[0], size);
    wide.resize(wide.size() - 1);
    return wide;
}

// The program as a file of resources, never run.
static HMODULE openResources()
{
    const HMODULE module = LoadLibraryExW(
        programPath.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!module)
        failCheck("cannot read the resources of " + show(programPath), __FILE__, __LINE__);
    return module;
}

// RT_ICON and RT_GROUP_ICON, which winuser.h gives only as narrow names in a
// program built without UNICODE.
static const WORD iconType = 3, groupIconType = 14;

static std::vector<unsigned char> resourceBytes(HMODULE module, const wchar_t* name, WORD type)
{
    const HRSRC found = FindResourceW(module, name, MAKEINTRESOURCEW(type));
    const HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    if (!loaded)
        return {};
    const unsigned char* bytes = static_cast<const unsigned char*>(LockResource(loaded));
    return std::vector<unsigned char>(bytes, bytes + SizeofResource(module, found));
}

// An icon group's header and entries, as the resource compiler lays them out.
#pragma pack(push, 2)
struct GroupIconEntry {
    BYTE width; // 0 stands for 256
    BYTE height;
    BYTE colourCount;
    BYTE reserved;
    WORD planes;
    WORD bitCount;
    DWORD bytesInResource;
    WORD id;
};
struct GroupIconHeader {
    WORD reserved;
    WORD type;
    WORD count;
};
#pragma pack(pop)

// The sizes Windows asks a program's icon for, at 100 to 200 % scaling: the
// title bar's and the taskbar's small icon (16, 20, 24, 32), Alt-Tab's and the
// desktop's (32, 40, 48, 64), and Explorer's largest view (256).
static const std::set<int> windowsIconSizes = {16, 20, 24, 32, 40, 48, 64, 256};

static void iconGroupHasWindowsSizes()
{
    const HMODULE module = openResources();
    if (!module)
        return;
    const std::vector<unsigned char> group = resourceBytes(module, L"GLUT_ICON", groupIconType);
    CHECK(group.size() >= sizeof(GroupIconHeader));
    if (group.size() < sizeof(GroupIconHeader)) {
        FreeLibrary(module);
        return;
    }
    const auto* header = reinterpret_cast<const GroupIconHeader*>(group.data());
    CHECK(group.size() >= sizeof *header + header->count * sizeof(GroupIconEntry));
    const auto* entries = reinterpret_cast<const GroupIconEntry*>(header + 1);
    std::set<int> sizes;
    for (WORD i = 0;
         i < header->count && group.size() >= sizeof *header + (i + 1u) * sizeof *entries; ++i) {
        const GroupIconEntry& entry = entries[i];
        const int width = entry.width ? entry.width : 256;
        const int height = entry.height ? entry.height : 256;
        CHECK_EQ(width, height);
        CHECK_EQ(entry.bitCount, WORD{32});
        sizes.insert(width);
        // Each image is there and is one Windows can make an icon of, at the
        // size the group gives it; 0x00030000 is the icon format's version.
        std::vector<unsigned char> image =
            resourceBytes(module, MAKEINTRESOURCEW(entry.id), iconType);
        CHECK_EQ(image.size(), size_t{entry.bytesInResource});
        const HICON icon =
            image.empty() ? nullptr
                          : CreateIconFromResourceEx(image.data(), static_cast<DWORD>(image.size()),
                                                     TRUE, 0x00030000, width, height, 0);
        CHECK(icon != nullptr);
        // The largest is stored as PNG, as Windows Vista and later read it:
        // as a bitmap it would make the icon several times larger.
        static const unsigned char pngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        if (width == 256)
            CHECK(image.size() >= sizeof pngSignature &&
                  std::equal(pngSignature, pngSignature + sizeof pngSignature, image.begin()));
        ICONINFO info = {};
        BITMAP bitmap = {};
        if (icon && GetIconInfo(icon, &info)) {
            GetObjectW(info.hbmColor, sizeof bitmap, &bitmap);
            CHECK_EQ(bitmap.bmWidth, long{width});
            CHECK_EQ(bitmap.bmHeight, long{height});
            DeleteObject(info.hbmColor);
            DeleteObject(info.hbmMask);
        }
        if (icon)
            DestroyIcon(icon);
    }
    if (sizes != windowsIconSizes) {
        std::string found;
        for (int size : sizes)
            found += " " + std::to_string(size);
        failCheck("the icon's sizes are" + found, __FILE__, __LINE__);
    }
    FreeLibrary(module);
}

static std::wstring versionString(const std::vector<unsigned char>& info, const wchar_t* block,
                                  const wchar_t* name)
{
    void* value = nullptr;
    UINT length = 0;
    const std::wstring path = std::wstring(L"\\StringFileInfo\\") + block + L"\\" + name;
    if (!VerQueryValueW(info.data(), path.c_str(), &value, &length) || length == 0)
        return L"(none)";
    return std::wstring(static_cast<const wchar_t*>(value), length - 1);
}

static std::wstring fixedVersion(DWORD high, DWORD low)
{
    return std::to_wstring(HIWORD(high)) + L"." + std::to_wstring(LOWORD(high)) + L"." +
           std::to_wstring(HIWORD(low)) + L"." + std::to_wstring(LOWORD(low));
}

// The version details of the program at path, built at version.
static void expectVersionDetails(const std::wstring& path, const std::wstring& version)
{
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), nullptr);
    CHECK(size > 0);
    if (size == 0)
        return;
    std::vector<unsigned char> info(size);
    CHECK(GetFileVersionInfoW(path.c_str(), 0, size, info.data()));

    // The numbers Windows compares, and the text it shows, both from project().
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    CHECK(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    if (fixed) {
        CHECK_EQ(fixedVersion(fixed->dwFileVersionMS, fixed->dwFileVersionLS), version);
        CHECK_EQ(fixedVersion(fixed->dwProductVersionMS, fixed->dwProductVersionLS), version);
        CHECK_EQ(fixed->dwFileType, DWORD{VFT_APP});
    }

    // Explorer reads the strings in the language the translation table names.
    WORD* translation = nullptr;
    CHECK(VerQueryValueW(info.data(), L"\\VarFileInfo\\Translation",
                         reinterpret_cast<void**>(&translation), &length));
    CHECK(length >= 2 * sizeof(WORD));
    if (!translation || length < 2 * sizeof(WORD))
        return;
    wchar_t block[9];
    swprintf(block, 9, L"%04x%04x", translation[0], translation[1]);

    CHECK_EQ(versionString(info, block, L"ProductName"), std::wstring(L"17 - Texture Mapping"));
    CHECK_EQ(versionString(info, block, L"FileDescription"),
             std::wstring(L"A textured cube spinning under a light, drawn with OpenGL ES 1.x"));
    CHECK_EQ(versionString(info, block, L"ProductVersion"), version);
    CHECK_EQ(versionString(info, block, L"FileVersion"), version);
    CHECK_EQ(versionString(info, block, L"CompanyName"),
             std::wstring(L"The texture-mapping developers"));
    // The years change; the form and the holder do not.
    const std::wstring copyright = versionString(info, block, L"LegalCopyright");
    const std::wstring holder = L" The texture-mapping developers";
    if (copyright.rfind(L"Copyright (C) 2", 0) != 0 || copyright.size() <= holder.size() ||
        copyright.compare(copyright.size() - holder.size(), holder.size(), holder) != 0)
        failCheck("the copyright is " + show(copyright), __FILE__, __LINE__);
}

static void versionDetailsNameTheProduct()
{
    expectVersionDetails(programPath, widen(PROGRAM_VERSION));
}

// The same resource script built at a version whose four fields differ: at
// 1.1.0.0, a field written in another's place reads the same.
static void versionFieldsInTheirPlaces()
{
    expectVersionDetails(widen(ANOTHER_VERSION_PROGRAM), widen(ANOTHER_VERSION));
}

// The program's manifest as the loader takes it: an activation context made
// from the program's resource 1, which Windows refuses when the manifest is
// malformed or a dependency cannot be found.
static HANDLE programActivationContext()
{
    ACTCTXW context = {};
    context.cbSize = sizeof context;
    context.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
    context.lpSource = programPath.c_str();
    context.lpResourceName = MAKEINTRESOURCEW(1);
    const HANDLE handle = CreateActCtxW(&context);
    if (handle == INVALID_HANDLE_VALUE)
        failCheck("no activation context from the manifest, error " + show(GetLastError()),
                  __FILE__, __LINE__);
    return handle;
}

// What QueryActCtxW gives for the supported versions, as Windows 10's SDK
// and Wine 8 lay it out: each element ends in a 64-bit MaxVersionTested,
// which mingw-w64's older declaration lacks, and so misplaces every element.
struct CompatibilityElement {
    GUID id;
    ACTCTX_COMPATIBILITY_ELEMENT_TYPE type;
    ULONGLONG maxVersionTested;
};
struct CompatibilityInformation {
    DWORD elementCount;
    CompatibilityElement elements[1];
};

static std::wstring guidText(const GUID& guid)
{
    wchar_t text[40] = {};
    StringFromGUID2(guid, text, 40);
    return text;
}

static void manifestAsksForWhatTheProgramNeeds()
{
    const HANDLE context = programActivationContext();
    if (context == INVALID_HANDLE_VALUE)
        return;

    // Its narrow strings, the bitmap's path among them, in UTF-8.
    wchar_t codePage[32] = {};
    SIZE_T written = 0;
    CHECK(QueryActCtxSettingsW(0, context, L"http://schemas.microsoft.com/SMI/2019/WindowsSettings",
                               L"activeCodePage", codePage, 32, &written));
    CHECK_EQ(std::wstring(codePage), std::wstring(L"UTF-8"));
    // No DPI awareness, so that a scaled screen enlarges the window.
    wchar_t dpiAware[32] = {};
    CHECK(!QueryActCtxSettingsW(0, context, nullptr, L"dpiAware", dpiAware, 32, &written) ||
          dpiAware[0] == L'\0');

    // Windows 7, 8, 8.1 and 10 (which 11 shares) named as supported.
    std::vector<unsigned char> buffer(4096);
    CHECK(QueryActCtxW(0, context, nullptr, CompatibilityInformationInActivationContext,
                       buffer.data(), buffer.size(), &written));
    const auto* compatibility = reinterpret_cast<const CompatibilityInformation*>(buffer.data());
    std::set<std::wstring> supported;
    for (DWORD i = 0;
         i < compatibility->elementCount &&
         written >= sizeof(CompatibilityInformation) + i * sizeof(CompatibilityElement);
         ++i)
        if (compatibility->elements[i].type == ACTCTX_COMPATIBILITY_ELEMENT_TYPE_OS)
            supported.insert(guidText(compatibility->elements[i].id));
    const std::set<std::wstring> windowsVersions = {
        L"{35138B9A-5D96-4FBD-8E2D-A2440225F93A}", L"{4A2F28E3-53B9-4441-BA9C-D69D4A4A6E38}",
        L"{1F676C76-80E1-4239-95BB-83D0F6D0DA78}", L"{8E0F7A12-BFB3-4FE8-B9A5-48FD50A15A9A}"};
    if (supported != windowsVersions) {
        std::wstring found;
        for (const std::wstring& id : supported)
            found += L" " + id;
        failCheck("the supported Windows versions are" + show(found), __FILE__, __LINE__);
    }

    // Common controls 6, for themed error boxes: the context's assemblies
    // are the program's own, then those it depends on.
    bool commonControls6 = false;
    for (DWORD index = 1;
         QueryActCtxW(0, context, &index, AssemblyDetailedInformationInActivationContext,
                      buffer.data(), buffer.size(), &written);
         ++index) {
        const auto* assembly =
            reinterpret_cast<const ACTIVATION_CONTEXT_ASSEMBLY_DETAILED_INFORMATION*>(
                buffer.data());
        const std::wstring identity = assembly->lpAssemblyEncodedAssemblyIdentity
                                          ? assembly->lpAssemblyEncodedAssemblyIdentity
                                          : L"";
        if (identity.find(L"Microsoft.Windows.Common-Controls") != std::wstring::npos &&
            identity.find(L"version=\"6.") != std::wstring::npos)
            commonControls6 = true;
    }
    CHECK(commonControls6);

    // The user's own rights: a program that asks for more raises Windows'
    // elevation prompt at every start.
    ACTIVATION_CONTEXT_RUN_LEVEL_INFORMATION runLevel = {};
    CHECK(QueryActCtxW(0, context, nullptr, RunlevelInformationInActivationContext, &runLevel,
                       sizeof runLevel, &written));
    CHECK_EQ(static_cast<long long>(runLevel.RunLevel),
             static_cast<long long>(ACTCTX_RUN_LEVEL_AS_INVOKER));
    CHECK_EQ(runLevel.UiAccess, DWORD{0});
    ReleaseActCtx(context);
}

// The format of a picture read as top-down rows of 32-bit BGRA.
static BITMAPINFO topDownBgra(int width, int height)
{
    BITMAPINFO format = {};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = width;
    format.bmiHeader.biHeight = -height;
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    return format;
}

// The title bar's icon, the system's small size, as drawn from the .ico file
// itself rather than from the program: a program built without its icon
// shows another there. Top-down rows of BGRA, with the image's own alpha.
static std::vector<DWORD> smallIconPixels(int size)
{
    const HICON icon = static_cast<HICON>(
        LoadImageW(nullptr, iconPath.c_str(), IMAGE_ICON, size, size, LR_LOADFROMFILE));
    std::vector<DWORD> pixels(static_cast<size_t>(size * size));
    ICONINFO info = {};
    if (!icon || !GetIconInfo(icon, &info)) {
        failCheck("cannot load the icon " + show(iconPath), __FILE__, __LINE__);
        return {};
    }
    BITMAPINFO format = topDownBgra(size, size);
    const HDC screen = GetDC(nullptr);
    CHECK_EQ(GetDIBits(screen, info.hbmColor, 0, size, pixels.data(), &format, DIB_RGB_COLORS),
             size);
    ReleaseDC(nullptr, screen);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    DestroyIcon(icon);
    return pixels;
}

// What the screen shows in the rectangle, as top-down rows of BGRA.
static std::vector<DWORD> screenPixels(const RECT& area)
{
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    BITMAPINFO format = topDownBgra(width, height);
    const HDC screen = GetDC(nullptr);
    const HDC memory = CreateCompatibleDC(screen);
    void* bits = nullptr;
    const HBITMAP bitmap = CreateDIBSection(memory, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
    std::vector<DWORD> pixels;
    if (bitmap) {
        const HGDIOBJ old = SelectObject(memory, bitmap);
        if (BitBlt(memory, 0, 0, width, height, screen, area.left, area.top, SRCCOPY)) {
            GdiFlush();
            const DWORD* first = static_cast<const DWORD*>(bits);
            pixels.assign(first, first + width * height);
        }
        SelectObject(memory, old);
        DeleteObject(bitmap);
    }
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return pixels;
}

static bool closeTo(DWORD shown, DWORD drawn)
{
    for (int shift = 0; shift < 24; shift += 8) {
        const int difference =
            static_cast<int>((shown >> shift) & 0xFF) - static_cast<int>((drawn >> shift) & 0xFF);
        if (difference > 8 || difference < -8)
            return false;
    }
    return true;
}

// Whether the icon's opaque pixels show somewhere in the captured area,
// whatever the caption's colours behind its translucent edge.
static bool showsIcon(const std::vector<DWORD>& area, int width, int height,
                      const std::vector<DWORD>& icon, int size)
{
    for (int top = 0; top + size <= height; ++top)
        for (int left = 0; left + size <= width; ++left) {
            bool all = true;
            for (int y = 0; all && y < size; ++y)
                for (int x = 0; all && x < size; ++x) {
                    const DWORD pixel = icon[static_cast<size_t>(y * size + x)];
                    if (pixel >> 24 == 0xFF)
                        all =
                            closeTo(area[static_cast<size_t>((top + y) * width + left + x)], pixel);
                }
            if (all)
                return true;
        }
    return false;
}

static void windowShowsIconInTitleBar()
{
    const int size = GetSystemMetrics(SM_CXSMICON);
    const std::vector<DWORD> icon = smallIconPixels(size);
    size_t opaque = 0;
    for (DWORD pixel : icon)
        opaque += pixel >> 24 == 0xFF;
    // Enough of the picture to tell it from any other icon.
    CHECK(opaque >= icon.size() / 4);
    if (opaque < icon.size() / 4)
        return;

    PROCESS_INFORMATION process;
    if (!startProgram(programPath, L"", process))
        return;
    // The title bar: the frame's top rows, as far as the caption's buttons.
    bool shown = false;
    for (DWORD waited = 0; !shown && waited < waitLimit; waited += 100) {
        Sleep(100);
        const HWND window = FindWindowW(toolkitWindowClass, mainTitle);
        RECT frame = {};
        if (!window || !IsWindowVisible(window) || !GetWindowRect(window, &frame))
            continue;
        RECT titleBar = frame;
        titleBar.bottom =
            frame.top + GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CYSIZEFRAME);
        titleBar.right = frame.left + (frame.right - frame.left) / 2;
        const std::vector<DWORD> area = screenPixels(titleBar);
        shown = !area.empty() && showsIcon(area, titleBar.right - titleBar.left,
                                           titleBar.bottom - titleBar.top, icon, size);
    }
    CHECK(shown);

    closeProgram(FindWindowW(toolkitWindowClass, mainTitle), process, waitLimit);
}

// ctest runs each case alone, by its name here: CMakeLists.txt reads them
// from this table.
static const TestCase testCases[] = {
    {"program-icon-sizes", iconGroupHasWindowsSizes},
    {"program-version-details", versionDetailsNameTheProduct},
    {"program-version-fields", versionFieldsInTheirPlaces},
    {"program-manifest", manifestAsksForWhatTheProgramNeeds},
    {"program-window-icon", windowShowsIconInTitleBar},
};

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::printf("usage: resource-tests CASE PROGRAM ICON\n");
        return 2;
    }
    programPath = widen(argv[2]);
    iconPath = widen(argv[3]);
    return runTestCases(testCases, sizeof testCases / sizeof testCases[0], 2, argv);
}
