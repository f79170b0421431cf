/*
 * Pure functions over ReviewRow. MarkAnswers gives each answer entry its first mark, and
 * ReviewItem and CountMarks turn the rows into what the host sees. TurnOver flips one mark, and
 * DecisionsAfterReview folds the host's changes into the list of remembered decisions. Answers are
 * compared by the trimmed text after the entry's first no-break space, and that trimmed text is
 * also the key under which decisions are kept.
 */
#include "hosting/review_marks.h"

#include <QHash>

#include "core/text_rules.h"
#include "hosting/quiz_kind.h"

namespace kq {

namespace {

// All three marks are the same length, so the answer entries line up under one another in the
// list.
const QString kAccept = QStringLiteral("Accept: ");
const QString kClose = QStringLiteral("Close:  ");
const QString kReject = QStringLiteral("Reject: ");
const QString kAsBefore = QStringLiteral("  (as before)");

// ReviewMark::Reject, and any value outside the enum, falls through to "Reject: ".
const QString& MarkText(ReviewMark mark) {
    switch (mark) {
        case ReviewMark::Accept:
            return kAccept;
        case ReviewMark::Close:
            return kClose;
        case ReviewMark::Reject:
            break;
    }
    return kReject;
}

}  // namespace

QStringView EntryAnswer(const QString& entry) {
    const qsizetype separator = entry.indexOf(kNoBreakSpace);
    // An entry without a no-break space has an empty answer.
    return separator < 0 ? QStringView() : QStringView(entry).sliced(separator + 1);
}

std::vector<ReviewRow> MarkAnswers(const QStringList& entries, const SolutionMatcher& solution,
                                   const RememberedQuestion* before) {
    // When the remembered list holds the same answer twice, the later decision wins, because
    // QHash::insert replaces the earlier value.
    QHash<QString, bool> decided;
    if (before != nullptr) {
        for (const RememberedDecision& decision : before->decisions) {
            decided.insert(decision.answer, decision.accepted);
        }
    }
    std::vector<ReviewRow> rows;
    rows.reserve(static_cast<std::size_t>(entries.size()));
    for (const QString& entry : entries) {
        ReviewRow row;
        row.entry = entry;
        row.match = solution.Match(EntryAnswer(entry));
        if (!decided.isEmpty()) {
            const auto found = decided.constFind(TrimSpacesView(EntryAnswer(entry)).toString());
            if (found != decided.constEnd()) {
                row.before = found.value();
            }
        }
        // A remembered decision outranks the match: an answer the host rejected before is marked
        // Reject even if it is now Equal. A Wrong answer with no decision keeps the default
        // Reject.
        if (row.before) {
            row.mark = *row.before ? ReviewMark::Accept : ReviewMark::Reject;
        } else if (row.match == AnswerMatch::Equal) {
            row.mark = ReviewMark::Accept;
        } else if (row.match == AnswerMatch::Close) {
            row.mark = ReviewMark::Close;
        }
        row.first = row.mark;
        rows.push_back(std::move(row));
    }
    return rows;
}

QString ReviewItem(const ReviewRow& row) {
    const QString& mark = MarkText(row.mark);
    // "(as before)" is shown only while the row still bears the remembered decision; turning the
    // row over drops it.
    const bool asBefore = row.before && *row.before == (row.mark == ReviewMark::Accept) &&
                          row.mark != ReviewMark::Close;
    QString item;
    item.reserve(mark.size() + row.entry.size() + (asBefore ? kAsBefore.size() : 0));
    item.append(mark).append(row.entry);
    if (asBefore) {
        item.append(kAsBefore);
    }
    return item;
}

void TurnOver(ReviewRow& row) {
    // Close turns to Accept, so a close answer becomes Reject only after two double clicks.
    row.mark = row.mark == ReviewMark::Accept ? ReviewMark::Reject : ReviewMark::Accept;
}

ReviewCounts CountMarks(const std::vector<ReviewRow>& rows) {
    ReviewCounts counts;
    for (const ReviewRow& row : rows) {
        switch (row.mark) {
            case ReviewMark::Accept:
                ++counts.accepted;
                break;
            case ReviewMark::Close:
                ++counts.close;
                break;
            case ReviewMark::Reject:
                ++counts.rejected;
                break;
        }
    }
    return counts;
}

QList<RememberedDecision> DecisionsAfterReview(const std::vector<ReviewRow>& rows,
                                               const QList<RememberedDecision>& before) {
    // The decisions with holes: a forgotten or replaced one is blanked out, a new one goes to
    // the end, and the holes are closed up at the end.
    std::vector<std::optional<RememberedDecision>> decisions;
    QHash<QString, std::size_t> position;
    const auto forget = [&](const QString& key) {
        const auto found = position.find(key);
        if (found != position.end()) {
            decisions[found.value()].reset();
            position.erase(found);
        }
    };
    // Forgetting before inserting keeps only the last of any duplicate answers in before.
    for (const RememberedDecision& decision : before) {
        forget(decision.answer);
        position.insert(decision.answer, decisions.size());
        decisions.push_back(decision);
    }
    for (const ReviewRow& row : rows) {
        if (row.mark == row.first) {
            continue;
        }
        const QString answer = TrimSpacesView(EntryAnswer(row.entry)).toString();
        forget(answer);
        const bool accepted = row.mark == ReviewMark::Accept;
        // For example, an Equal answer turned to Reject is remembered as rejected, and a Close
        // answer turned to Accept is remembered as accepted. A remembered-Reject Equal answer
        // turned back to Accept is only forgotten, because it now agrees with the program.
        if (accepted != (row.match == AnswerMatch::Equal)) {
            position.insert(answer, decisions.size());
            decisions.push_back(RememberedDecision{answer, accepted});
        }
    }
    QList<RememberedDecision> kept;
    // Closing up the holes keeps the surviving decisions in their original order, with the new
    // ones after them.
    for (auto& decision : decisions) {
        if (decision) {
            kept.append(std::move(*decision));
        }
    }
    return kept;
}

}  // namespace kq
