// Random texts for property tests of what the program writes and reads back.
#pragma once

#include <QString>
#include <QStringDecoder>
#include <iterator>
#include <random>

namespace kq::test {

// Random texts of two kinds: Windows-1252 text rich in the byte pairs that look like UTF-8,
// and text from all over Unicode.
class TextMaker {
public:
    explicit TextMaker(unsigned seed) : random_(seed) {}

    QString Windows1252(int maxLength, bool lineBreaks) {
        QByteArray bytes;
        const int length = Pick(0, maxLength);
        for (int i = 0; i < length; ++i) {
            int b = 0;
            switch (Pick(0, 3)) {
                case 0:
                    b = Pick(0x20, 0x7E);
                    break;
                case 1:
                    b = Pick(0xC0, 0xDF);  // capitals with accents: UTF-8 lead bytes
                    break;
                case 2:
                    b = Pick(0x80, 0xBF);  // symbols: UTF-8 continuation bytes
                    break;
                default:
                    b = Pick(lineBreaks ? 0x00 : 0x0E, 0xFF);
                    break;
            }
            bytes.append(static_cast<char>(b));
        }
        QStringDecoder decoder("windows-1252");
        return decoder.decode(bytes);
    }

    QString Unicode(int maxLength, bool lineBreaks) {
        static const char32_t kRanges[][2] = {
            {0x20, 0x7E},       {0xA0, 0xFF},        {0x80, 0x9F},     {0x100, 0x7FF},
            {0x800, 0xD7FF},    {0xE000, 0xFFFD},    {0xFEFF, 0xFEFF}, {0x2018, 0x2022},
            {0x10000, 0x1FFFF}, {0x20000, 0x10FFFF}, {0x00, 0x1F}};
        QString text;
        const int length = Pick(0, maxLength);
        while (text.size() < length) {
            const auto& range = kRanges[Pick(0, std::size(kRanges) - 1)];
            const char32_t c = static_cast<char32_t>(Pick(range[0], range[1]));
            if (!lineBreaks && (c == U'\r' || c == U'\n')) {
                continue;
            }
            text += QString::fromUcs4(&c, 1);
        }
        return text;
    }

    int Pick(std::size_t from, std::size_t to) {
        return static_cast<int>(std::uniform_int_distribution<std::size_t>(from, to)(random_));
    }

private:
    std::mt19937 random_;
};

}  // namespace kq::test
