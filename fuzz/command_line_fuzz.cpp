// Fuzzes the command line of the game: the input is its arguments, separated by NUL bytes. Any
// arguments give options to run with, or an exit code after one line saying what was wrong; the
// parser never throws past itself or crashes.
//
// The parser lives in main()'s own file, so this target compiles that file with its main()
// renamed and calls the parser directly.
#define main QuibbetMain
#include "app/main.cpp"
#undef main

#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Scratch();
    std::vector<std::string> words{"quibbet"};
    std::string word;
    for (char c : fuzz::Text(data, size)) {
        if (c == '\0') {
            words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) words.push_back(word);
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    Options options;
    ParseOptions(static_cast<int>(words.size()), argv.data(), options);
    return 0;
}
