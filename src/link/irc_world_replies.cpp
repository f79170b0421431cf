// What the server says to the host: each command to its handler, and the replies of
// registration, joining and the host's nick (taken, refused, recovered, changed).
#include <QEventLoop>
#include <QHash>
#include <QTcpSocket>
#include <utility>

#include "link/irc_world.h"

namespace kq {

void IrcWorld::HandleMessage(const IrcMessage& m) {
    if (!Dispatch(m)) {
        OnChat(m);
    }
}

bool IrcWorld::Dispatch(const IrcMessage& message) {
    // Each command the link answers, and what it does; a handler that returns false leaves
    // the line to the chat (a KICK of someone else, a NOTICE from a player).
    using Handler = bool (*)(IrcWorld&, const IrcMessage&);
    static const QHash<QByteArray, Handler> handlers = [] {
        QHash<QByteArray, Handler> table;
        table.insert("PING", [](IrcWorld& w, const IrcMessage& m) {
            w.SendRaw("PONG :" + m.Param(0));
            return true;
        });
        table.insert("PONG", [](IrcWorld& w, const IrcMessage& m) { return w.OnPong(m), true; });
        table.insert("CAP", [](IrcWorld& w, const IrcMessage& m) { return w.OnCap(m), true; });
        table.insert("AUTHENTICATE",
                     [](IrcWorld& w, const IrcMessage& m) { return w.OnAuthenticate(m), true; });
        for (const char* sasl : {"900", "901", "902", "903", "904", "905", "906", "907", "908"}) {
            table.insert(sasl, [](IrcWorld& w, const IrcMessage& m) {
                return w.OnSaslReply(ClassifySaslReply(m.command), m), true;
            });
        }
        table.insert("001",
                     [](IrcWorld& w, const IrcMessage& m) { return w.OnRegistered(m), true; });
        table.insert("005", [](IrcWorld& w, const IrcMessage& m) { return w.OnISupport(m), true; });
        for (const char* refused : {"432", "433", "436"}) {
            table.insert(refused,
                         [](IrcWorld& w, const IrcMessage& m) { return w.OnNickRefused(m), true; });
        }
        for (const char* refused : {"464", "465"}) {
            table.insert(refused, [](IrcWorld& w, const IrcMessage& m) {
                w.Fail(QStringLiteral("The IRC server refused the host: %1").arg(m.LastText()));
                return true;
            });
        }
        for (const char* refused : {"403", "405", "471", "473", "474", "475", "476", "477"}) {
            table.insert(refused, [](IrcWorld& w, const IrcMessage& m) {
                if (w.stage_ == Stage::Joining) {
                    w.OnJoinRefused(m);
                }
                return true;
            });
        }
        table.insert("KICK", [](IrcWorld& w, const IrcMessage& m) { return w.OnKick(m); });
        table.insert("NOTICE", [](IrcWorld& w, const IrcMessage& m) { return w.OnNotice(m); });
        table.insert("401", [](IrcWorld& w, const IrcMessage& m) { return w.OnNoSuchNick(m); });
        table.insert("PRIVMSG", [](IrcWorld& w, const IrcMessage& m) {
            return w.Echoes() && SameNick(m.Nick(), w.nick_) && (w.OnEcho(m), true);
        });
        table.insert("JOIN", [](IrcWorld& w, const IrcMessage& m) { return w.OnJoin(m); });
        table.insert("ERROR", [](IrcWorld& w, const IrcMessage& m) {
            w.lossReason_ = CleanIrcText(m.Param(0));
            w.Hint(QStringLiteral("The IRC server closed the connection: %1").arg(w.lossReason_));
            return true;
        });
        return table;
    }();
    const auto handler = handlers.constFind(message.command);
    return handler != handlers.cend() && (*handler)(*this, message);
}

void IrcWorld::OnChat(const IrcMessage& m) {
    const QByteArray& command = m.command;
    if (command == "NICK" && SameNick(m.Nick(), nick_)) {
        OnOwnNickChanged(CleanIrcText(m.Param(0)));
    }
    if ((command == "PRIVMSG" || command == "NOTICE" || command == "NICK") &&
        stage_ != Stage::Joined) {
        return;  // server notices during registration, or the nick it ends with, are not chat
    }
    if (const auto line =
            TranscriptLineFor(m, IrcSelf{nick_, options_.address.channel, formerNicks_})) {
        Append(*line);
    }
}

void IrcWorld::OnISupport(const IrcMessage& m) {
    maxNickLength_ = ISupportNumber(m, "NICKLEN", 512).value_or(maxNickLength_);
    OnLineLength(m);
}

bool IrcWorld::OnKick(const IrcMessage& m) {
    if (stage_ != Stage::Joined || !SameNick(CleanIrcText(m.Param(1)), nick_) ||
        CleanIrcText(m.Param(0)).compare(options_.address.channel, Qt::CaseInsensitive) != 0) {
        return false;  // someone else, or another channel: chat
    }
    if (const auto line =
            TranscriptLineFor(m, IrcSelf{nick_, options_.address.channel, formerNicks_})) {
        Append(*line);
    }
    OnKicked(m);
    return true;
}

bool IrcWorld::OnNotice(const IrcMessage& m) {
    if (!(identifyPending_ || recovering_) || !SameNick(m.Nick(), QStringLiteral("NickServ"))) {
        return false;
    }
    if (identifyPending_) {
        OnNickServNotice(m.LastText());
    } else {
        OnRecoverReply();
    }
    return true;
}

bool IrcWorld::OnNoSuchNick(const IrcMessage& m) {
    if (!recovering_ || !SameNick(CleanIrcText(m.Param(1)), QStringLiteral("NickServ"))) {
        return false;
    }
    OnRecoverReply();  // no nick service by that name: the nick is free, or it is not
    return true;
}

bool IrcWorld::OnJoin(const IrcMessage& m) {
    if (!SameNick(m.Nick(), nick_)) {
        return false;
    }
    // Services that recover a nick can join the host to its channels themselves.
    if (stage_ == Stage::Joining || stage_ == Stage::Recovering) {
        Joined(everJoined_);
    }
    return true;
}

void IrcWorld::OnLineLength(const IrcMessage& m) {
    const auto announced = ReadLineLength(m, nick_, options_.address.channel);
    if (!announced) {
        return;
    }
    lineLength_ = announced->length;
    if (announced->tooShort) {
        Append(QStringLiteral("* The IRC server announces lines of at most %1 bytes (LINELEN), "
                              "too short for the host's lines; the host keeps to the standard "
                              "%2 bytes a line.")
                   .arg(announced->announced)
                   .arg(kStandardLineLength));
    }
}

void IrcWorld::OnRegistered(const IrcMessage& m) {
    capOpen_ = false;  // registered: a server that knew no CAP has said so by now
    const QString registered = CleanIrcText(m.Param(0));
    if (everJoined_ && !registered.isEmpty() && !SameNick(registered, nick_)) {
        OnOwnNickChanged(registered);
    } else if (!registered.isEmpty()) {
        nick_ = registered;  // as the server writes it (it may have cut a long nick short)
    }
    nickAttempt_ = 0;
    if (identifyWithNickServ_) {
        // Joining before the service confirms would be refused by a channel for registered
        // users, or end in a rename, so the host waits for it (but not for ever).
        stage_ = Stage::Identifying;
        identifyPending_ = true;
        SendRaw("PRIVMSG NickServ :IDENTIFY " + SanitizeForIrc(Account()).toUtf8() + " " +
                SanitizeForIrc(options_.loginPassword).toUtf8());
        identifyTimer_.start(options_.identifyTimeoutMs);
        return;
    }
    JoinChannel();
}

void IrcWorld::OnJoinRefused(const IrcMessage& m) {
    const QString reason = QStringLiteral("The IRC server refused to let the host join %1: %2")
                               .arg(options_.address.channel, m.LastText());
    const bool first = !everJoined_ && !initFinished_;
    if (!JoinMayPassLater(m.command)) {
        GiveUpJoin(reason);  // asking again would only hammer the server
        return;
    }
    joinRefusal_ = m.command;
    joinRefusalReason_ = reason;
    Hint(reason + QStringLiteral(" Trying again in %1 s.").arg(joinBackoffMs_ / 1000));
    SetPhase(first ? LinkPhase::Connecting : LinkPhase::Reconnecting, reason);
    joinTimer_.start(joinBackoffMs_);
    joinBackoffMs_ = std::min(joinBackoffMs_ * 2, kMaxBackoffMs);
}

void IrcWorld::GiveUpJoin(const QString& reason) {
    if (!everJoined_ && !initFinished_) {
        Fail(reason);  // the host is there to read it and start again
        return;
    }
    SetPhase(LinkPhase::Closed, reason);
    Hint(reason + QStringLiteral(" The host is not trying again."));
}

bool IrcWorld::JoinMayPassLater(const QByteArray& refusal) const {
    // A full channel, one for invited users only, or too many channels may let the host in a
    // little later; one for registered users once the login goes through, which a NickServ
    // that has not answered yet may still confirm. A ban, a wrong key or a channel that is not
    // there will not.
    if (refusal == "471" || refusal == "473" || refusal == "405") {
        return true;
    }
    return refusal == "477" && (loggedIn_ || identifyPending_);
}

void IrcWorld::OnKicked(const IrcMessage& m) {
    // Lines said since the kick were refused, and the server may still confirm them: they all
    // go out again once the host is back.
    stage_ = Stage::Joining;
    sendTimer_.stop();
    confirmTimer_.stop();
    pacer_.TakeBackUnconfirmed();
    pacer_.ForgetPings();
    const QString reason = QStringLiteral("%1 kicked the host from %2 (%3)")
                               .arg(m.Nick(), options_.address.channel, m.LastText());
    Hint(reason + QStringLiteral("; joining again in 1 s."));
    SetPhase(LinkPhase::Reconnecting, reason);
    joinTimer_.start(1000);
}

void IrcWorld::JoinChannel() {
    identifyTimer_.stop();
    joinTimer_.stop();
    if (!nickHeldReason_.isEmpty()) {
        const QString held = std::exchange(nickHeldReason_, QString());
        if (!loggedIn_) {
            Fail(QStringLiteral("The IRC server refused the nick \"%1\": %2")
                     .arg(options_.nick, held));
            return;
        }
        // Players have heard no other nick yet: the host takes its own back before it joins.
        stage_ = Stage::Recovering;
        AskForNickBack();
        recoverTimer_.start(kRecoverAnswerMs);
        return;
    }
    stage_ = Stage::Joining;
    SendRaw("JOIN " + options_.address.channel.toUtf8());
}

void IrcWorld::OnNickRefused(const IrcMessage& m) {
    if (stage_ == Stage::Joined && nickAnswered_) {
        nickAnswered_();  // still taken: the host keeps the nick it has
        return;
    }
    if (stage_ == Stage::Recovering) {
        RecoveryDone();  // still taken
        return;
    }
    if (stage_ != Stage::Registering) {
        return;
    }
    if (!everJoined_ && (!WantsLogin() || m.command != "433")) {
        // The host chose this nick just now and can choose another (and only a nick in use
        // can be had back through a login).
        Fail(QStringLiteral("The IRC server refused the nick \"%1\": %2")
                 .arg(options_.nick, m.LastText()));
        return;
    }
    if (!everJoined_ && nickHeldReason_.isEmpty()) {
        // Someone holds the nick (a ghost of the host's own, say): once logged in, the host
        // can have it back. It registers under another meanwhile.
        nickHeldReason_ = m.LastText();
    }
    // Back after a break and the nick is gone: players are waiting, so the host takes another
    // at once rather than stay outside the channel.
    if (++nickAttempt_ > kMaxNickAttempts) {
        LoseConnection(
            QStringLiteral("the server refused every nick the host tried: %1").arg(m.LastText()));
        return;
    }
    SendRaw("NICK " + AlternativeNick(options_.nick, nickAttempt_, maxNickLength_).toUtf8());
}

void IrcWorld::BetweenRounds() {
    if (stage_ != Stage::Joined || quitting_ || SameNick(nick_, options_.nick)) {
        return;
    }
    int answerMs = 3000;
    if (loggedIn_) {
        // Whoever holds the nick (a ghost of the host's own, someone else, or the services
        // after a rename) is no match for its account's owner.
        answerMs = kRecoverAnswerMs;
        AskForNickBack();
    } else if (renamedByServices_) {
        return;  // the services would only rename a nick taken back again
    } else {
        SendRaw("NICK " + options_.nick.toUtf8());
    }
    // The next question names the host: it waits for the server's word (or a moment).
    QEventLoop wait;
    nickAnswered_ = [&wait] { wait.quit(); };
    QTimer::singleShot(answerMs, &wait, &QEventLoop::quit);
    wait.exec();
    nickAnswered_ = nullptr;
    recovering_ = false;
}

void IrcWorld::OnRecoverReply() {
    recovering_ = false;
    if ((stage_ == Stage::Joined || stage_ == Stage::Recovering) &&
        !SameNick(nick_, options_.nick)) {
        // Anope hands a ghost's nick over itself, and only lets go of one it holds after a
        // rename; either way a NICK now ends in the nick or in the server's refusal.
        SendRaw("NICK " + options_.nick.toUtf8());
    }
}

void IrcWorld::AskForNickBack() {
    recovering_ = true;
    SendRaw("PRIVMSG NickServ :RECOVER " + options_.nick.toUtf8());
}

void IrcWorld::RecoveryDone() {
    recoverTimer_.stop();
    recovering_ = false;
    if (!SameNick(nick_, options_.nick)) {
        Hint(QStringLiteral("NickServ did not give the nick %1 back: the host joins %2 as %3, "
                            "and takes %1 back between rounds.")
                 .arg(options_.nick, options_.address.channel, nick_));
    }
    JoinChannel();
}

void IrcWorld::OnOwnNickChanged(const QString& newNick) {
    const QString old = nick_;
    if (newNick.isEmpty() || newNick == old) {
        return;
    }
    if (stage_ == Stage::Recovering) {
        nick_ = newNick;  // before anyone heard the other one
        if (SameNick(newNick, options_.nick)) {
            RecoveryDone();
        }
        return;
    }
    if (!formerNicks_.contains(old)) {
        formerNicks_ << old;
    }
    formerNicks_.removeAll(newNick);
    nick_ = newNick;
    if (nickAnswered_) {
        nickAnswered_();
    }
    if (stage_ == Stage::Joined && SameNick(newNick, options_.nick)) {
        renamedByServices_ = false;
        announcement_ =
            QStringLiteral("I have my nick %1 back: ESP your answers to %1.").arg(newNick);
        Hint(QStringLiteral("The host has its nick %1 back (it was %2). The channel is told to "
                            "ESP %1.")
                 .arg(newNick, old));
        NotifyStateChanged();
        pacer_.Take(announcement_);
        announcement_.clear();
        SendPending();
        return;
    }
    const bool away = stage_ != Stage::Joined;
    renamedByServices_ = renamedByServices_ || !away;
    announcement_ =
        (away ? QStringLiteral("My nick %1 was taken while I was away, so I am %2 now: ")
              : QStringLiteral("My nick %1 has been changed to %2: "))
            .arg(old, newNick) +
        QStringLiteral("ESP your answers to %1.").arg(newNick);
    Hint((away ? QStringLiteral("The nick %1 was taken while the connection was down, so the "
                                "host is %2 now. ")
               : QStringLiteral("The server changed the host's nick from %1 to %2. "))
             .arg(old, newNick) +
         QStringLiteral("The channel is told to ESP %1.").arg(newNick));
    NotifyStateChanged();
    if (!away) {
        pacer_.Take(announcement_);
        announcement_.clear();
        SendPending();
    }
}

}  // namespace kq
