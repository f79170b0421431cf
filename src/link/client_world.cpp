/*
 * Implements the client's link library on top of a bridge process. The constructor fills in the
 * default library and bridge paths, sends the bridge's callbacks to Deliver and its between-call
 * failures to Lost. The Dapi routines go through Call, which encodes their strings as Windows-1252
 * bytes, makes one synchronous bridge call and turns a failure into Lost. open_ and lostTold_
 * together decide State(): joined only after InitDDE succeeded and before a loss was reported.
 * Until InitDDE has started the bridge, Call returns false and sends nothing.
 */
#include "link/client_world.h"

#include <QCoreApplication>
#include <QDir>

#include "core/file_text.h"

namespace kq {
namespace {

using linkbridge::Message;
using linkbridge::Type;

}  // namespace

QString DefaultLinkLibrary() {
#if defined(Q_OS_WIN)
    return QStringLiteral("wadapi.dll");
#elif defined(Q_OS_MACOS)
    return QStringLiteral("libwadapi.dylib");
#else
    return QStringLiteral("libwadapi.so");
#endif
}

QString DefaultBridgeProgram() {
#if defined(Q_OS_WIN)
    const QString name = QStringLiteral("linkbridge.exe");
#else
    const QString name = QStringLiteral("linkbridge");
#endif
    // The bridge is looked for beside the running program rather than in the working directory, so
    // the directory the host starts in does not matter.
    return QDir(QCoreApplication::applicationDirPath()).filePath(name);
}

ClientWorld::ClientWorld(ClientOptions options) : options_(std::move(options)) {
    if (options_.library.isEmpty()) {
        options_.library = DefaultLinkLibrary();
    }
    if (options_.bridgeProgram.isEmpty()) {
        options_.bridgeProgram = DefaultBridgeProgram();
    }
    // The handlers capture this, and they live in bridge_, a member, so they go away with this
    // object.
    bridge_.onCallback = [this](const Message& callback) { Deliver(callback); };
    bridge_.onLost = [this] { Lost(); };
}

bool ClientWorld::InitDDE(const QString& name, LinkCallbacks callbacks) {
    // The callbacks are stored before the bridge starts, so that callbacks the library makes
    // during the InitDDE call itself already reach the console through Deliver.
    callbacks_ = std::move(callbacks);
    lastError_.clear();
    // With open_ false, a failure during the InitDDE call reaches Lost through Call, which records
    // the error but does not call the hint handler; the host learns of it from the false return
    // instead.
    open_ = false;
    if (!bridge_.Start(options_.bridgeProgram, options_.bridgeArguments, options_.library,
                       options_.startTimeoutMs) ||
        !Call(Type::InitDDE, name)) {
        lastError_ = bridge_.Error();
        NotifyStateChanged();
        return false;
    }
    open_ = true;
    // Cleared so that a loss after a fresh InitDDE is reported again.
    lostTold_ = false;
    NotifyStateChanged();
    return true;
}

LinkState ClientWorld::State() const {
    LinkState state;
    state.place = QStringLiteral(
        "the chat client's world (the chat shows in the client's own "
        "window)");
    // Lost sets lostTold_ without clearing open_, so a bridge that died reads as not joined, with
    // its error as the reason.
    if (open_ && !lostTold_) {
        state.phase = LinkPhase::Joined;
    } else {
        state.reason = lastError_;
    }
    return state;
}

void ClientWorld::DapiRegister(const QString& name) {
    Call(Type::DapiRegister, name);
}

void ClientWorld::DapiCommunicate(const QString& name, qint32 kind, const QString& first,
                                  const QString& second) {
    // Call also returns false once the bridge has stopped, so after a loss every further line is
    // reported to onStatus as "-1" (kStatusLinkLost), not only the one that failed.
    if (!Call(Type::DapiCommunicate, name, kind, first, second) && callbacks_.onStatus) {
        callbacks_.onStatus(QString::number(kStatusLinkLost));
    }
}

void ClientWorld::DapiGetAllText(const QString& name) {
    Call(Type::DapiGetAllText, name);
}

void ClientWorld::DapiUnregister(const QString& name) {
    Call(Type::DapiUnregister, name);
}

void ClientWorld::KillDDE() {
    // KillDDE is sent only to a running bridge, and its result is not looked at because Stop
    // follows either way.
    if (bridge_.Running()) {
        Message request;
        request.type = Type::KillDDE;
        bridge_.Call(request, options_.callTimeoutMs);
    }
    bridge_.Stop();
    // The callbacks are cleared only after Stop, so those the library makes during KillDDE still
    // reach the console.
    callbacks_ = {};
    open_ = false;
    NotifyStateChanged();
}

bool ClientWorld::Call(Type type, const QString& name, qint32 number, const QString& first,
                       const QString& second) {
    // A stopped bridge makes the routine return false without calling Lost, so a loss is announced
    // once and not again for each later routine.
    if (!bridge_.Running()) {
        return false;
    }
    Message request;
    request.type = type;
    request.name = Bytes(name);
    request.number = number;
    request.first = Bytes(first);
    request.second = Bytes(second);
    if (bridge_.Call(request, options_.callTimeoutMs)) {
        return true;
    }
    Lost();
    return false;
}

void ClientWorld::Deliver(const Message& callback) {
    switch (callback.type) {
        case Type::Status:
            if (callbacks_.onStatus) {
                callbacks_.onStatus(Text(callback.first));
            }
            break;
        case Type::Text:
            if (callbacks_.onText) {
                callbacks_.onText(Text(callback.first), callback.number, Text(callback.second));
            }
            break;
        case Type::AllText:
            if (callbacks_.onAllText) {
                callbacks_.onAllText(Text(callback.first));
            }
            break;
        // Any other message type has no handler on the console's side and is dropped.
        default:
            break;
    }
}

void ClientWorld::Lost() {
    lastError_ = bridge_.Error();
    // The error is recorded even when nothing is said, so LastError stays current. The hint goes
    // out at most once per open link.
    if (!open_ || lostTold_) {
        return;
    }
    lostTold_ = true;
    NotifyStateChanged();
    if (hint_) {
        hint_(lastError_ + QStringLiteral(" Lines no longer reach the chat world: Exit, then open "
                                          "the console again."));
    }
}

// Copies the Windows-1252 bytes into a std::string, the type the bridge message's fields hold.
std::string ClientWorld::Bytes(const QString& text) {
    return EncodeWindows1252(text).toStdString();
}

QString ClientWorld::Text(const std::string& bytes) {
    return DecodeWindows1252(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

}  // namespace kq
