// persian_text.h - the text the converter benchmarks work on: words of Debian's Persian word
// list with blanks, line ends and now and then a number, 10 MB of code page 1256 (the list
// repeated as often as it takes). The Persian yeh is written as the code page's yeh.
#pragma once
#include <iconv.h>
#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

const size_t kPersianTextSize = 10 << 20;

// One iconv call from in into out, a block the caller made once; gives the bytes written.
inline size_t IconvInto(const char* to, const char* from, const std::string& in,
                        std::vector<char>& out)
{
    iconv_t cd = iconv_open(to, from);
    char* pIn = const_cast<char*>(in.data());
    char* pOut = out.data();
    size_t nIn = in.size(), nOut = out.size();
    iconv(cd, &pIn, &nIn, &pOut, &nOut);
    iconv_close(cd);
    return pOut - out.data();
}

inline std::string Iconv(const char* to, const char* from, const std::string& in)
{
    std::vector<char> out(in.size() * 4 + 16);
    return std::string(out.data(), IconvInto(to, from, in, out));
}

inline const std::string& PersianText()
{
    static std::string text;
    if (!text.empty())
        return text;
    std::ifstream dic("/usr/share/hunspell/fa_IR.dic");
    std::string line, utf8;
    std::vector<std::string> words;
    std::getline(dic, line);  // the count
    while (std::getline(dic, line))
        words.push_back(line.substr(0, line.find('/')));
    if (words.empty())
        return text;
    // The list is shorter than the text: it is repeated from the start until the text is full.
    for (size_t nWord = 1; utf8.size() < kPersianTextSize * 2; nWord++) {
        utf8 += words[(nWord - 1) % words.size()];
        utf8 += nWord % 12 == 0 ? "\r\n" : nWord % 50 == 7 ? " 1403 " : " ";
    }
    for (size_t i = 0; (i = utf8.find("\xDB\x8C", i)) != std::string::npos; i += 2)
        utf8.replace(i, 2, "\xD9\x8A");
    text = Iconv("CP1256", "UTF-8", utf8);
    text.resize(std::min(text.size(), kPersianTextSize));
    return text;
}
