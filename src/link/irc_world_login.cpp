// The host's login: capability negotiation, SASL (PLAIN with the account's password, EXTERNAL
// with the client certificate) and, where the server offers no SASL, NickServ's IDENTIFY.
#include <QFile>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpSocket>
#include <algorithm>

#include "link/irc_world.h"

namespace kq {

QString IrcWorld::Account() const {
    return options_.account.isEmpty() ? options_.nick : options_.account;
}

QString IrcWorld::Mechanism() const {
    return ByCertificate() ? QStringLiteral("EXTERNAL") : QStringLiteral("PLAIN");
}

bool IrcWorld::UseCertificate(QSslSocket& socket) {
    const QList<QSslCertificate> certificates = QSslCertificate::fromPath(options_.certFile);
    if (certificates.isEmpty()) {
        Fail(QStringLiteral("No client certificate could be read from \"%1\".")
                 .arg(options_.certFile));
        return false;
    }
    const QString keyPath = options_.keyFile.isEmpty() ? options_.certFile : options_.keyFile;
    QFile keyFile(keyPath);
    const QByteArray pem = keyFile.open(QIODevice::ReadOnly) ? keyFile.readAll() : QByteArray();
    QSslKey key;
    for (const QSsl::KeyAlgorithm algorithm : {QSsl::Rsa, QSsl::Ec, QSsl::Dsa}) {
        key = QSslKey(pem, algorithm);
        if (!key.isNull()) {
            break;
        }
    }
    if (key.isNull()) {
        Fail(QStringLiteral("No private key (unencrypted, PEM) could be read from \"%1\".")
                 .arg(keyPath));
        return false;
    }
    QSslConfiguration configuration = socket.sslConfiguration();
    configuration.setLocalCertificate(certificates.first());
    configuration.setPrivateKey(key);
    socket.setSslConfiguration(configuration);
    return true;
}

void IrcWorld::OnCap(const IrcMessage& m) {
    const QByteArray sub = m.Param(1).toUpper();
    const QByteArray list = m.params.value(m.params.size() - 1);
    if (sub == "LS" && capOpen_) {
        offeredCaps_ += ParseCapList(list);
        const bool more = m.params.size() > 3 && m.Param(2) == "*";
        if (!more) {
            RequestCaps();
        }
    } else if (sub == "ACK" && capOpen_) {
        for (const auto& cap : ParseCapList(list)) {
            if (cap.first.startsWith(u'-')) {
                caps_.removeAll(cap.first.mid(1));
            } else if (!caps_.contains(cap.first)) {
                caps_ << cap.first;
            }
        }
        if (identifyWithNickServ_ || !WantsLogin()) {
            EndCapNegotiation();
        } else if (caps_.contains(QStringLiteral("sasl"))) {
            authenticating_ = true;
            SendRaw("AUTHENTICATE " + Mechanism().toUtf8());
        } else if (WantsLogin()) {
            LoginFailed(
                QStringLiteral("The IRC server %1 did not grant a SASL login.").arg(Server()),
                false);
        } else {
            EndCapNegotiation();
        }
    } else if (sub == "NAK" && capOpen_) {
        if (WantsLogin() && !identifyWithNickServ_) {
            LoginFailed(
                QStringLiteral("The IRC server %1 did not grant a SASL login.").arg(Server()),
                false);
        } else {
            EndCapNegotiation();
        }
    }
}

void IrcWorld::RequestCaps() {
    QStringList wanted{QStringLiteral("echo-message"), QStringLiteral("message-tags")};
    if (WantsLogin()) {
        const auto sasl =
            std::find_if(offeredCaps_.begin(), offeredCaps_.end(),
                         [](const auto& cap) { return cap.first == QStringLiteral("sasl"); });
        if (sasl == offeredCaps_.end() && ByCertificate()) {
            LoginFailed(QStringLiteral("The IRC server %1 offers no SASL login, so the client "
                                       "certificate cannot log the host in.")
                            .arg(Server()),
                        true);
            return;
        }
        if (sasl == offeredCaps_.end() && everSasl_) {
            // The server offered SASL before: its services are on their way back (the server
            // offers it only while they are linked). Identifying to a NickServ that is not
            // there would leave the host outside a channel for registered users.
            LoginFailed(
                QStringLiteral("the server offers no SASL login while its services are away"),
                false);
            return;
        }
        if (sasl == offeredCaps_.end()) {
            identifyWithNickServ_ = true;  // after registering, as people do by hand
        } else {
            if (!SaslOffers(sasl->second, Mechanism())) {
                LoginFailed(NoSuchLogin(sasl->second), true);
                return;
            }
            wanted.prepend(QStringLiteral("sasl"));
        }
    }
    const QString request = CapsToRequest(offeredCaps_, wanted);
    if (request.isEmpty()) {
        EndCapNegotiation();
        return;
    }
    SendRaw("CAP REQ :" + request.toUtf8());
}

void IrcWorld::EndCapNegotiation() {
    if (capOpen_) {
        capOpen_ = false;
        SendRaw("CAP END");
    }
}

void IrcWorld::OnAuthenticate(const IrcMessage& m) {
    if (!authenticating_ || m.Param(0) != "+") {
        return;
    }
    // EXTERNAL sends an empty response: the server knows the account by the certificate.
    const QByteArray response =
        ByCertificate() ? QByteArray() : SaslPlainResponse(Account(), options_.loginPassword);
    for (const QByteArray& line : AuthenticateLines(response)) {
        SendRaw(line);
    }
}

void IrcWorld::OnSaslReply(SaslReply reply, const IrcMessage& m) {
    if (identifyPending_ && reply == SaslReply::LoggedIn) {
        OnNickServNotice(QStringLiteral("You are now logged in."));  // the server's word for it
        return;
    }
    if (!authenticating_) {
        return;
    }
    switch (reply) {
        case SaslReply::Succeeded:
        case SaslReply::Already:
            authenticating_ = false;
            loggedIn_ = true;
            everLoggedIn_ = true;
            everSasl_ = true;
            EndCapNegotiation();
            break;
        case SaslReply::Mechanisms:
            saslMechanisms_ = CleanIrcText(m.Param(1));
            break;
        case SaslReply::Failed:
            if (!saslMechanisms_.isEmpty() && !SaslOffers(saslMechanisms_, Mechanism())) {
                LoginFailed(NoSuchLogin(saslMechanisms_), true);
            } else if (ByCertificate()) {
                LoginFailed(QStringLiteral("The IRC server %1 refused the login with the client "
                                           "certificate in \"%2\" (no account knows it): %3")
                                .arg(Server(), options_.certFile, m.LastText()),
                            true);
            } else {
                LoginFailed(QStringLiteral("The IRC server %1 refused the login as %2 (wrong "
                                           "password, or no such account): %3")
                                .arg(Server(), Account(), m.LastText()),
                            true);
            }
            break;
        case SaslReply::Locked:
        case SaslReply::TooLong:
        case SaslReply::Aborted:
            LoginFailed(QStringLiteral("The login as %1 on %2 did not go through: %3")
                            .arg(Account(), Server(), m.LastText()),
                        reply != SaslReply::Aborted);
            break;
        case SaslReply::LoggedIn:
        case SaslReply::LoggedOut:
        case SaslReply::None:
            break;
    }
}

QString IrcWorld::NoSuchLogin(const QString& offered) const {
    return (ByCertificate()
                ? QStringLiteral("The IRC server %1 takes no certificate login (SASL EXTERNAL); "
                                 "it offers %2.")
                : QStringLiteral("The IRC server %1 takes no password login (SASL PLAIN); it "
                                 "offers %2."))
        .arg(Server(), offered);
}

void IrcWorld::LoginFailed(const QString& reason, bool refused) {
    authenticating_ = false;
    SendRaw("QUIT :Login failed");
    if (socket_) {
        socket_->flush();
    }
    if (!everJoined_ && !initFinished_) {
        Fail(reason);  // the host is there to read it and start again
        return;
    }
    if (!refused || everLoggedIn_) {
        // Back after a break, and the server cannot take the login just now: services that
        // are restarting offer no SASL, or refuse an account they have not loaded yet. A login
        // that went through in this run is tried again like any lost connection, with the
        // same growing pause.
        LoseConnection(reason);
        return;
    }
    // Back after a break: trying again would only be refused again, so the link stops here
    // and says why.
    stage_ = Stage::Disconnected;
    reconnectTimer_.stop();
    if (socket_) {
        socket_->disconnect();
        socket_->abort();
    }
    SetPhase(LinkPhase::Closed, reason);
    Hint(reason + QStringLiteral(" The host is not reconnecting; check the account and start "
                                 "again."));
}

void IrcWorld::OnNickServNotice(const QString& text) {
    switch (ClassifyNickServNotice(text)) {
        case NickServReply::Identified:
            identifyPending_ = false;
            loggedIn_ = true;
            everLoggedIn_ = true;
            // Late, after the bounded wait: a channel for registered users that refused the
            // host lets it in now.
            if (stage_ == Stage::Identifying || stage_ == Stage::Joining) {
                JoinChannel();
            }
            break;
        case NickServReply::Refused:
            identifyPending_ = false;
            if (stage_ == Stage::Identifying) {
                Hint(QStringLiteral(
                         "NickServ refused the login as %1: %2 The host joins %3 without it.")
                         .arg(Account(), text, options_.address.channel));
                JoinChannel();
            }
            break;
        case NickServReply::Other:
            break;
    }
}

}  // namespace kq
