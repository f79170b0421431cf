/*
 * Converts between a queue of pending writes and journal bytes. Write and WriteFrom map one
 * PendingWrite to and from a JSON object, and KindName and KindNamed turn its kind into the word
 * stored under "do" and back. Game and GameFrom carry the game's facts inside every write.
 * JournalBytes writes the whole queue as one array, and ReadJournal reads it back in order, or
 * nothing if any part fails.
 */
#include "results/results_journal.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

namespace kq {

namespace {

// Seconds, with no zone or milliseconds: a start time read back keeps only whole seconds and is
// read as local time.
const QString kStamp = QStringLiteral("yyyy-MM-ddTHH:mm:ss");

// These words are what journals hold; renaming one makes every journal written before unreadable,
// since KindNamed would find no kind for it.
QString KindName(PendingWrite::Kind kind) {
    switch (kind) {
        case PendingWrite::Kind::Round:
            return QStringLiteral("round");
        case PendingWrite::Kind::Ignore:
            return QStringLiteral("ignore");
        case PendingWrite::Kind::DeletePlayer:
            return QStringLiteral("delete player");
        case PendingWrite::Kind::End:
            return QStringLiteral("end");
    }
    return QString();
}

std::optional<PendingWrite::Kind> KindNamed(const QString& name) {
    // Reverses KindName by trying each kind; any other word gives nothing.
    for (const auto kind : {PendingWrite::Kind::Round, PendingWrite::Kind::Ignore,
                            PendingWrite::Kind::DeletePlayer, PendingWrite::Kind::End}) {
        if (KindName(kind) == name) {
            return kind;
        }
    }
    return std::nullopt;
}

QJsonObject Game(const GameFacts& game) {
    return {{QStringLiteral("key"), game.key},
            {QStringLiteral("started"), game.started.toString(kStamp)},
            {QStringLiteral("quizFile"), game.quizFile},
            {QStringLiteral("quizTitle"), game.quizTitle},
            {QStringLiteral("host"), game.host},
            {QStringLiteral("world"), game.world}};
}

GameFacts GameFrom(const QJsonObject& json) {
    return {json.value(QStringLiteral("key")).toString(),
            QDateTime::fromString(json.value(QStringLiteral("started")).toString(), kStamp),
            json.value(QStringLiteral("quizFile")).toString(),
            json.value(QStringLiteral("quizTitle")).toString(),
            json.value(QStringLiteral("host")).toString(),
            json.value(QStringLiteral("world")).toString()};
}

QJsonObject Write(const PendingWrite& write) {
    QJsonObject json{{QStringLiteral("do"), KindName(write.kind)},
                     {QStringLiteral("game"), Game(write.game)}};
    switch (write.kind) {
        case PendingWrite::Kind::Round: {
            QJsonArray scores;
            for (const PlayerRound& score : write.round.scores) {
                // Each score is a three-item array [player, points, total], in the round's order.
                scores.append(QJsonArray{score.player, score.points, score.total});
            }
            json.insert(QStringLiteral("number"), write.round.number);
            json.insert(QStringLiteral("tieBreaker"), write.round.tieBreaker);
            json.insert(QStringLiteral("scores"), scores);
            break;
        }
        case PendingWrite::Kind::Ignore:
            json.insert(QStringLiteral("number"), write.number);
            break;
        case PendingWrite::Kind::DeletePlayer:
            json.insert(QStringLiteral("player"), write.player);
            json.insert(QStringLiteral("number"), write.number);
            break;
        case PendingWrite::Kind::End:
            // Only Finished is stored as true; WriteFrom reads any other value, or none, as
            // CutShort.
            json.insert(QStringLiteral("finished"), write.end == GameEnd::Finished);
            break;
    }
    return json;
}

std::optional<PendingWrite> WriteFrom(const QJsonObject& json) {
    const std::optional<PendingWrite::Kind> kind =
        KindNamed(json.value(QStringLiteral("do")).toString());
    const GameFacts game = GameFrom(json.value(QStringLiteral("game")).toObject());
    // A write is refused if its "do" word is unknown or its game has no key, since the store finds
    // the game by that key.
    if (!kind || game.key.isEmpty()) {
        return std::nullopt;
    }
    PendingWrite write;
    write.kind = *kind;
    write.game = game;
    // Fields the kind does not use are read anyway; when absent they come out as 0, empty or
    // CutShort.
    write.number = json.value(QStringLiteral("number")).toInt();
    write.player = json.value(QStringLiteral("player")).toString();
    write.end =
        json.value(QStringLiteral("finished")).toBool() ? GameEnd::Finished : GameEnd::CutShort;
    if (write.kind == PendingWrite::Kind::Round) {
        write.round.number = write.number;
        write.round.tieBreaker = json.value(QStringLiteral("tieBreaker")).toBool();
        for (const QJsonValue& value : json.value(QStringLiteral("scores")).toArray()) {
            const QJsonArray score = value.toArray();
            write.round.scores.push_back(
                {score.at(0).toString(), score.at(1).toInt(), score.at(2).toInt()});
        }
    }
    return write;
}

}  // namespace

QByteArray JournalBytes(const std::deque<PendingWrite>& writes) {
    QJsonArray list;
    for (const PendingWrite& write : writes) {
        list.append(Write(write));
    }
    return QJsonDocument(list).toJson(QJsonDocument::Compact);
}

std::optional<std::deque<PendingWrite>> ReadJournal(const QByteArray& bytes, QString& error) {
    QJsonParseError parse;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parse);
    // The top level must be an array; a parse error or any other document gives nothing, and error
    // says which.
    if (parse.error != QJsonParseError::NoError || !document.isArray()) {
        error = parse.error != QJsonParseError::NoError ? parse.errorString()
                                                        : QStringLiteral("not a list of writes");
        return std::nullopt;
    }
    std::deque<PendingWrite> writes;
    for (const QJsonValue& value : document.array()) {
        std::optional<PendingWrite> write = WriteFrom(value.toObject());
        // One unreadable write rejects the whole journal, so no later write is replayed without
        // it; an item that is not an object reads as an empty one and fails here too.
        if (!write) {
            error = QStringLiteral("a write of an unknown kind");
            return std::nullopt;
        }
        writes.push_back(std::move(*write));
    }
    return writes;
}

}  // namespace kq
