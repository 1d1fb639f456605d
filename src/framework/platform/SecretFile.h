#pragma once

#include <QByteArray>
#include <QString>

namespace fw {

// A file that holds a secret, such as a database password. It is read only
// while no one but its owner may read or change it, the rule ssh applies to
// private keys: a secret others can read is no longer one, and one others
// can change can be swapped for theirs.
class SecretFile {
public:
    // The file's bytes, or false with the reason in words (Portuguese, for
    // the user): the file cannot be opened, is not a plain file, or its
    // permissions let others in.
    static bool read(const QString& path, QByteArray& contents, QString& error);
};

} // namespace fw
