#pragma once
// Detached Ed25519 signatures of whole files, checked with OpenSSL's libcrypto.
#include <QByteArray>
#include <QString>

// True when `firma` is a valid Ed25519 signature of the whole file `archivo` by the public key
// `clavePublicaPem` (PEM). False for any other key type, an unreadable file or a malformed key.
bool firmaValida(const QString& archivo, const QByteArray& firma, const QByteArray& clavePublicaPem);
