#include "platform/Firma.h"

#include <QFile>
#include <memory>
#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

namespace {

constexpr qsizetype kLargoFirma = 64; // an Ed25519 signature

template <auto liberar>
struct Liberar
{
    template <typename T>
    void operator()(T* p) const { liberar(p); }
};
using Bio = std::unique_ptr<BIO, Liberar<BIO_free>>;
using Clave = std::unique_ptr<EVP_PKEY, Liberar<EVP_PKEY_free>>;
using Contexto = std::unique_ptr<EVP_MD_CTX, Liberar<EVP_MD_CTX_free>>;

Clave leerClavePublica(const QByteArray& pem)
{
    const Bio bio(BIO_new_mem_buf(pem.constData(), int(pem.size())));
    if (!bio)
        return nullptr;
    Clave clave(PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr));
    if (!clave || EVP_PKEY_get_id(clave.get()) != EVP_PKEY_ED25519)
        return nullptr;
    return clave;
}

bool verificar(const QString& archivo, const QByteArray& firma, EVP_PKEY* clave)
{
    QFile file(archivo);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Ed25519 signs the message as a whole, so the file is read through a mapping, not in chunks.
    static const uchar vacio = 0;
    const qint64 largo = file.size();
    const uchar* datos = largo > 0 ? file.map(0, largo) : &vacio;
    const Contexto ctx(EVP_MD_CTX_new());
    return datos && ctx && EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, clave) == 1 &&
           EVP_DigestVerify(ctx.get(), reinterpret_cast<const uchar*>(firma.constData()), size_t(firma.size()),
                            datos, size_t(largo)) == 1;
}

} // namespace

bool firmaValida(const QString& archivo, const QByteArray& firma, const QByteArray& clavePublicaPem)
{
    const Clave clave = leerClavePublica(clavePublicaPem);
    const bool valida = firma.size() == kLargoFirma && clave && verificar(archivo, firma, clave.get());
    // A rejected signature leaves its reasons queued on this thread: nothing else reads them.
    ERR_clear_error();
    return valida;
}
