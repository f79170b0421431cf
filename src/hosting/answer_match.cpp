#include "hosting/answer_match.h"

#include <QList>
#include <QVarLengthArray>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "core/text_rules.h"

namespace kq {

namespace {

bool IsAscii(QStringView text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

// Whether `answer`, upper-cased and trimmed, is `upper`. Plain ASCII, as nearly every answer
// is, is compared a character at a time; anything else is upper-cased as a whole.
bool IsUpperCaseOf(QStringView answer, const QString& upper) {
    if (!IsAscii(answer)) {
        return TrimSpaces(answer.toString().toUpper()) == upper;
    }
    const QStringView trimmed = TrimSpacesView(answer);
    if (trimmed.size() != upper.size()) {
        return false;
    }
    for (qsizetype i = 0; i < trimmed.size(); ++i) {
        const char16_t u = trimmed[i].unicode();
        if ((u >= u'a' && u <= u'z' ? u - (u'a' - u'A') : u) != upper[i].unicode()) {
            return false;
        }
    }
    return true;
}

void AppendCodePoint(QString& text, char32_t c) {
    if (QChar::requiresSurrogates(c)) {
        text.append(QChar(QChar::highSurrogate(c))).append(QChar(QChar::lowSurrogate(c)));
    } else {
        text.append(QChar(static_cast<char16_t>(c)));
    }
}

// Letters that no decomposition takes apart, as plain letters (already case-folded).
const char* SpelledOut(char32_t c) {
    switch (c) {
        case U'\u00DF':
            return "ss";
        case U'\u00E6':
            return "ae";
        case U'\u0153':
            return "oe";
        case U'\u00F8':
            return "o";
        case U'\u0142':
            return "l";
        case U'\u0111':
        case U'\u00F0':
            return "d";
        case U'\u00FE':
            return "th";
        case U'\u0131':
            return "i";
        default:
            return nullptr;
    }
}

// One character of the decomposed text onto the folded one: marks and punctuation dropped,
// dashes and every kind of blank as a blank, digits of any script as 0 to 9, letters folded.
void FoldCharacter(QString& folded, char32_t c) {
    switch (QChar::category(c)) {
        case QChar::Mark_NonSpacing:
        case QChar::Mark_SpacingCombining:
        case QChar::Mark_Enclosing:
        case QChar::Punctuation_Connector:
        case QChar::Punctuation_Open:
        case QChar::Punctuation_Close:
        case QChar::Punctuation_InitialQuote:
        case QChar::Punctuation_FinalQuote:
        case QChar::Punctuation_Other:
        case QChar::Other_Control:
        case QChar::Other_Format:
            if (!QChar::isSpace(c)) {
                return;
            }
            folded.append(u' ');
            return;
        case QChar::Punctuation_Dash:
            folded.append(u' ');
            return;
        case QChar::Number_DecimalDigit:
            folded.append(QChar(u'0' + QChar::digitValue(c)));
            return;
        default:
            break;
    }
    if (QChar::isSpace(c)) {
        folded.append(u' ');
        return;
    }
    const char32_t lower = QChar::toCaseFolded(c);
    if (const char* spelled = SpelledOut(lower)) {
        folded.append(QLatin1String(spelled));
    } else {
        AppendCodePoint(folded, lower);
    }
}

QString FoldText(QStringView text) {
    const QString decomposed =
        IsAscii(text) ? text.toString() : text.toString().normalized(QString::NormalizationForm_KD);
    QString folded;
    folded.reserve(decomposed.size());
    const qsizetype n = decomposed.size();
    for (qsizetype i = 0; i < n; ++i) {
        char32_t c = decomposed[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < n && decomposed[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(decomposed[i].unicode(), decomposed[i + 1].unicode());
            ++i;
        }
        FoldCharacter(folded, c);
    }
    return folded;
}

constexpr const char* kUnits[] = {"zero",    "one",     "two",       "three",    "four",
                                  "five",    "six",     "seven",     "eight",    "nine",
                                  "ten",     "eleven",  "twelve",    "thirteen", "fourteen",
                                  "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
constexpr const char* kTens[] = {"twenty", "thirty",  "forty",  "fifty",
                                 "sixty",  "seventy", "eighty", "ninety"};

// The value of a number word in `words`, or -1.
template <std::size_t N>
int WordValue(QStringView word, const char* const (&words)[N]) {
    // Every number word has three to nine plain letters: most words are turned away unread.
    if (word.size() < 3 || word.size() > 9 || word[0] < u'e' || word[0] > u'z') {
        return -1;
    }
    for (std::size_t k = 0; k < N; ++k) {
        if (word == QLatin1String(words[k])) {
            return static_cast<int>(k);
        }
    }
    return -1;
}

bool IsArticle(QStringView word) {
    return word == u"the" || word == u"a" || word == u"an";
}

// The digit runs of a lenient form, each followed by a blank.
QString Numbers(QStringView lenient) {
    QString numbers;
    bool inNumber = false;
    for (const QChar c : lenient) {
        const bool digit = c.unicode() >= u'0' && c.unicode() <= u'9';
        if (digit) {
            numbers.append(c);
        } else if (inNumber) {
            numbers.append(u' ');
        }
        inNumber = digit;
    }
    if (inNumber) {
        numbers.append(u' ');
    }
    return numbers;
}

// The slips between `a` and `b` (optimal string alignment), counted only up to `limit`: any
// larger distance is given as limit + 1. A common beginning and end are set aside first. Only
// the band of cells within `limit` of the diagonal
// is worked out, and the work stops once a whole row is past the limit, so that a long answer
// costs no more than its length times the slips allowed.
int BoundedSlips(QStringView a, QStringView b, int limit) {
    // What both begin and end with costs nothing: a near copy of a long text leaves little.
    qsizetype same = 0;
    while (same < a.size() && same < b.size() && a[same] == b[same]) {
        ++same;
    }
    a = a.sliced(same);
    b = b.sliced(same);
    same = 0;
    while (same < a.size() && same < b.size() && a[a.size() - 1 - same] == b[b.size() - 1 - same]) {
        ++same;
    }
    a.chop(same);
    b.chop(same);
    const qsizetype n = a.size();
    const qsizetype m = b.size();
    const int over = limit + 1;
    if (std::abs(n - m) > limit) {
        return over;
    }
    if (limit == 0) {
        return a == b ? 0 : over;
    }
    std::vector<int> before(static_cast<std::size_t>(m + 2), over);
    std::vector<int> previous(static_cast<std::size_t>(m + 2), over);
    std::vector<int> current(static_cast<std::size_t>(m + 2), over);
    for (qsizetype j = 0; j <= std::min<qsizetype>(m, limit); ++j) {
        previous[static_cast<std::size_t>(j)] = static_cast<int>(j);
    }
    for (qsizetype i = 1; i <= n; ++i) {
        const qsizetype lo = std::max<qsizetype>(1, i - limit);
        const qsizetype hi = std::min<qsizetype>(m, i + limit);
        const auto at = [](qsizetype j) { return static_cast<std::size_t>(j); };
        current[at(lo - 1)] = lo == 1 ? static_cast<int>(std::min<qsizetype>(i, over)) : over;
        int rowBest = current[at(lo - 1)];
        for (qsizetype j = lo; j <= hi; ++j) {
            const int cost = a[i - 1] == b[j - 1] ? 0 : 1;
            int cell =
                std::min({previous[at(j - 1)] + cost, previous[at(j)] + 1, current[at(j - 1)] + 1});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
                cell = std::min(cell, before[at(j - 2)] + 1);
            }
            current[at(j)] = std::min(cell, over);
            rowBest = std::min(rowBest, current[at(j)]);
        }
        current[at(hi + 1)] = over;
        if (rowBest > limit) {
            return over;
        }
        std::swap(before, previous);
        std::swap(previous, current);
    }
    return previous[static_cast<std::size_t>(m)];
}

// How much longer than four times the solution an answer may be and still be read.
constexpr qsizetype kLengthSlack = 32;

}  // namespace

QString LenientForm(QStringView text) {
    const QString folded = FoldText(text);
    QVarLengthArray<QStringView, 16> words;
    for (const QStringView word : QStringView(folded).split(u' ', Qt::SkipEmptyParts)) {
        words.append(word);
    }
    qsizetype first = 0;
    if (words.size() > 1 && IsArticle(words[0])) {
        first = 1;
    }
    QString lenient;
    lenient.reserve(folded.size());
    for (qsizetype k = first; k < words.size(); ++k) {
        if (!lenient.isEmpty()) {
            lenient.append(u' ');
        }
        const int tens = WordValue(words[k], kTens);
        if (tens >= 0) {
            const int unit = k + 1 < words.size() ? WordValue(words[k + 1], kUnits) : -1;
            const bool compound = unit >= 1 && unit <= 9;
            lenient.append(QString::number(20 + 10 * tens + (compound ? unit : 0)));
            k += compound ? 1 : 0;
            continue;
        }
        const int unit = WordValue(words[k], kUnits);
        if (unit >= 0) {
            lenient.append(QString::number(unit));
        } else {
            lenient.append(words[k]);
        }
    }
    return lenient;
}

int SlipsAllowed(QStringView lenientSolution) {
    const auto letters = std::count_if(lenientSolution.begin(), lenientSolution.end(),
                                       [](QChar c) { return c != u' '; });
    return static_cast<int>(letters / 6);
}

AnswerMatch MatchAnswer(QStringView answer, QStringView solution) {
    return SolutionMatcher(solution).Match(answer);
}

SolutionMatcher::SolutionMatcher(QStringView solution)
    : upper_(TrimSpaces(solution.toString().toUpper())),
      lenient_(LenientForm(solution)),
      numbers_(Numbers(lenient_)),
      slips_(SlipsAllowed(lenient_)) {}

AnswerMatch SolutionMatcher::Match(QStringView answer) const {
    if (IsUpperCaseOf(answer, upper_)) {
        return AnswerMatch::Equal;
    }
    // Folding drops marks and punctuation, but never three quarters of a real answer: a text
    // that long is turned away before it costs anything.
    if (lenient_.isEmpty() || answer.size() > 4 * upper_.size() + kLengthSlack) {
        return AnswerMatch::Wrong;
    }
    const QString lenient = LenientForm(answer);
    if (lenient.isEmpty() || Numbers(lenient) != numbers_ ||
        BoundedSlips(lenient, lenient_, slips_) > slips_) {
        return AnswerMatch::Wrong;
    }
    return AnswerMatch::Close;
}

}  // namespace kq
