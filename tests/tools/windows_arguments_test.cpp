// Windows only, under Wine: the command line reaches quorvane-keys in UTF-16 and is read as
// UTF-8, lone surrogates included, which no shell on Linux can pass through Wine (it would make
// them U+FFFD first); here the program is started by CreateProcessW with them in its command line.

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "windows_arguments.hpp"

namespace {

std::wstring keysProgram; // quorvane-keys.exe, from the command line

struct Conversion {
    std::wstring_view utf16;
    std::string_view utf8;
};

TEST(WindowsArguments, ConvertsUtf16ToUtf8) {
    const Conversion kCases[] = {
        {L"", ""},
        {L"Show Hex", "Show Hex"},
        {L"\xFF58", "\xEF\xBD\x98"},                   // fullwidth x
        {L"\x221A", "\xE2\x88\x9A"},                   // square root sign
        {L"\xD83D\xDE00", "\xF0\x9F\x98\x80"},         // a pair: one character beyond U+FFFF
        {L"a\xD800", "a\xED\xA0\x80"},                 // lone high surrogate at the end
        {L"\xDC00z", "\xED\xB0\x80z"},                 // lone low surrogate at the start
        {L"\xDE00\xD83D", "\xED\xB8\x80\xED\xA0\xBD"}, // a pair the wrong way round
        {L"\xD800\xD800\xDC00", "\xED\xA0\x80\xF0\x90\x80\x80"}, // a lone one, then a pair
    };
    for (const Conversion& c : kCases) {
        EXPECT_EQ(quorvane::tools::toUtf8(c.utf16), c.utf8) << "code units: " << c.utf16.size();
    }
}

struct KeysRun {
    DWORD status = 0;
    std::string output; // standard output and standard error, as written
};

// Starts quorvane-keys with `arguments` after its name and collects what it writes.
KeysRun runKeys(const std::wstring& arguments) {
    SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    EXPECT_TRUE(::CreatePipe(&readEnd, &writeEnd, &inherit, 0));
    ::SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);

    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = writeEnd;
    startup.hStdError = writeEnd;
    std::wstring commandLine = L"\"" + keysProgram + L"\" " + arguments;
    PROCESS_INFORMATION process{};
    const BOOL started = ::CreateProcessW(keysProgram.c_str(), commandLine.data(), nullptr, nullptr,
                                          TRUE, 0, nullptr, nullptr, &startup, &process);
    ::CloseHandle(writeEnd);
    KeysRun run;
    EXPECT_TRUE(started) << "CreateProcessW failed: " << ::GetLastError();
    if (started) {
        char buffer[4096];
        DWORD n = 0;
        while (::ReadFile(readEnd, buffer, sizeof(buffer), &n, nullptr) && n > 0) {
            run.output.append(buffer, n);
        }
        ::WaitForSingleObject(process.hProcess, INFINITE);
        ::GetExitCodeProcess(process.hProcess, &run.status);
        ::CloseHandle(process.hThread);
        ::CloseHandle(process.hProcess);
    }
    ::CloseHandle(readEnd);
    return run;
}

struct KeysCase {
    std::wstring_view arguments;
    DWORD status;
    std::string_view output;
};

TEST(WindowsArguments, QuorvaneKeysReadsTheCommandLineAsTyped) {
    const KeysCase kCases[] = {
        {L"7 x 3 =", 0, "7\n7\n3\n21\n"},
        {L"2 5 5 \"Show Hex\"", 0, "2\n25\n255\nFF\n"},
        {L"7 \xFF58 3 =", 2, "quorvane-keys: \"\xEF\xBD\x98\" names no button (try --help)\n"},
        {L"\xFF17 \xFF0B \xFF18 \xFF1D", 2,
         "quorvane-keys: \"\xEF\xBC\x97\" names no button (try --help)\n"},
        {L"1 \x221A", 2, "quorvane-keys: \"\xE2\x88\x9A\" names no button (try --help)\n"},
        {L"1 \xD800", 2, "quorvane-keys: \"\\xed\\xa0\\x80\" names no button (try --help)\n"},
        {L"1 \"x\xDFFF\"", 2, "quorvane-keys: \"x\\xed\\xbf\\xbf\" names no button (try --help)\n"},
    };
    for (const KeysCase& c : kCases) {
        const KeysRun run = runKeys(std::wstring(c.arguments));
        EXPECT_EQ(run.status, c.status) << "output: " << run.output;
        EXPECT_EQ(run.output, c.output);
    }
}

} // namespace

// The one argument: quorvane-keys.exe. ctest under Wine gives its Unix path, which Wine reaches
// through drive Z:, the Unix root.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (argc != 2 || argv[1][0] == '\0') {
        return 2;
    }
    std::wstring path;
    for (const char* c = argv[1]; *c != '\0'; ++c) {
        path.push_back(*c == '/' ? L'\\' : static_cast<wchar_t>(static_cast<unsigned char>(*c)));
    }
    keysProgram = path.front() == L'\\' ? L"Z:" + path : path;
    return RUN_ALL_TESTS();
}
