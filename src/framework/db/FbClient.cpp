#include "FbClient.h"

#include "framework/text/Windows1252.h"

#include "DbError.h"

#include <QLibrary>
#include <QStringList>

namespace fw::fb {

using namespace Firebird;

namespace {

// The client library (and the engine it brings for a local file) is loaded
// when a database is first used, not when the program starts: the first
// window shows without waiting for it.
IMaster* loadMaster() {
    static QLibrary library(QStringLiteral("fbclient"), 2);
    using GetMaster = IMaster* (*)();
    const auto get = reinterpret_cast<GetMaster>(library.resolve("fb_get_master_interface"));
    if (!get)
        throw DbError(QStringLiteral("A biblioteca cliente do Firebird não pôde ser carregada: %1").arg(library.errorString()));
    return get();
}

} // namespace

IMaster* master() {
    static IMaster* m = loadMaster();
    return m;
}

IUtil* util() {
    static IUtil* u = master()->getUtilInterface();
    return u;
}

Status::Status() : status_(master()->getStatus()), wrapper_(status_) {}

Status::~Status() {
    status_->dispose();
}

bool Status::failed() const {
    return (wrapper_.getState() & IStatus::STATE_ERRORS) != 0;
}

void Status::check() {
    if (!failed()) {
        wrapper_.clearException();
        return;
    }
    std::vector<long> codes;
    // The first text after a key violation's code names the key or index.
    QString constraint;
    bool nameFollows = false;
    const ISC_STATUS* v = wrapper_.getErrors();
    while (v && *v != isc_arg_end) {
        const ISC_STATUS arg = *v++;
        if (arg == isc_arg_cstring) {
            v += 2;
            continue;
        }
        if (arg == isc_arg_gds) {
            codes.push_back(long(*v));
            nameFollows = constraint.isEmpty() && (*v == isc_unique_key_violation || *v == isc_no_dup);
        } else if (arg == isc_arg_string && nameFollows) {
            constraint = QString::fromUtf8(reinterpret_cast<const char*>(*v)).trimmed();
            nameFollows = false;
        }
        ++v;
    }
    char buffer[2048];
    util()->formatStatus(buffer, sizeof buffer, &wrapper_);
    // The server's own words are ASCII; values it quotes come in the
    // connection's character set, UTF-8 or Windows-1252.
    const QByteArray raw(buffer);
    QString text = QString::fromUtf8(raw);
    if (text.contains(QChar::ReplacementCharacter))
        text = Windows1252::decode(raw);
    text = text.trimmed();
    wrapper_.clearException();
    throw DbError(text, std::move(codes), constraint);
}

Ref<ITransaction> startTransaction(IAttachment* att, TxKind kind) {
    Status st;
    // Every call clears the status first: each one is checked on its own.
    Ref<IXpbBuilder> tpb(util()->getXpbBuilder(&st, IXpbBuilder::TPB, nullptr, 0));
    st.check();
    const unsigned char access = kind == TxKind::ReadOnly ? isc_tpb_read : isc_tpb_write;
    const unsigned char tags[] = {isc_tpb_read_committed, isc_tpb_rec_version, isc_tpb_nowait, access};
    for (const unsigned char tag : tags) {
        tpb->insertTag(&st, tag);
        st.check();
    }
    const unsigned length = tpb->getBufferLength(&st);
    st.check();
    const unsigned char* buffer = tpb->getBuffer(&st);
    st.check();
    Ref<ITransaction> tra(att->startTransaction(&st, length, buffer));
    st.check();
    return tra;
}

} // namespace fw::fb
