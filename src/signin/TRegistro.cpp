/*
 * Runs the key-change screen: the provider proves the CUIT and current key, types a new key twice,
 * and the new key is written to the provider's row of qPrestadores. Enter moves from each entry to
 * the next, and on the last one submits, as Aceptar does. Because the check reads qPrestadores
 * again, the screen first asks the window to withdraw the sign-in's branch list. Both a stored
 * change and Volver go through volver, which hides the page, hands back to the sign-in and empties
 * the four entries.
 */
#include "signin/TRegistro.h"

#include "data/TSeguridad.h"
#include "platform/Dialogs.h"
#include "screen/Largo.h"
#include "signin/SignIn.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

// Call after giving the entry its validator: the limit keeps it.
QLineEdit* keyEntry(QLineEdit* e, int maxLength, bool password)
{
    // Largo::limitar wraps whatever validator the entry has at this point; a validator set later
    // would replace the limit.
    Largo::limitar(e, maxLength);
    e->setInputMethodHints(Qt::ImhDigitsOnly);
    if (password)
        e->setEchoMode(QLineEdit::Password);
    e->setFixedWidth(200);
    return e;
}

} // namespace

TRegistro::TRegistro(Navegador& w) : Page(w, QStringLiteral("tRegistro"))
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label(QStringLiteral("lRegistroTitulo"), QStringLiteral("MODIFICAR CLAVE DE ACCESO")));

    pDatos = new QFrame(this);
    pDatos->setObjectName(QStringLiteral("pDatos"));
    pDatos->setFixedHeight(130);
    label(QStringLiteral("lDatos"), QStringLiteral("INTRODUZCA SUS DATOS"), pDatos)->setGeometry(10, 0, 380, 20);
    // The CUIT and current-key entries take up to 19 units and have no digits validator.
    // Button5Click refuses a current key that is not a whole number.
    eCuilNuevaClave = keyEntry(edit(QStringLiteral("eCuilNuevaClave"), QStringLiteral("CUIT/CUIL"), pDatos), 19, false);
    eCuilNuevaClave->move(0, 26);
    eClaveAnterior = keyEntry(edit(QStringLiteral("eClaveAnterior"), QStringLiteral("Clave actual"), pDatos), 19, false);
    eClaveAnterior->move(0, 74);
    layout->addWidget(pDatos);

    pClave = new QFrame(this);
    pClave->setObjectName(QStringLiteral("pClave"));
    pClave->setFixedHeight(130);
    label(QStringLiteral("lNuevaClave"), QStringLiteral("INGRESE SU NUEVA CLAVE"), pClave)->setGeometry(10, 0, 380, 20);
    // Only the new key gets the digits validator, set before keyEntry so that its limit keeps it.
    // eClave2 takes any text, which Button5Click refuses unless it equals eClave1.
    eClave1 = edit(QStringLiteral("eClave1"), QStringLiteral("(4 números) "), pClave);
    eClave1->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), eClave1));
    keyEntry(eClave1, 4, true);
    eClave1->move(0, 26);
    eClave2 = keyEntry(edit(QStringLiteral("eClave2"), QStringLiteral("Repita la clave"), pClave), 4, true);
    eClave2->move(0, 74);
    layout->addWidget(pClave);

    auto* aceptar = button(QStringLiteral("Button5"), QStringLiteral("Aceptar"));
    auto* volverButton = button(QStringLiteral("Button50"), QStringLiteral("Volver"));
    layout->addWidget(aceptar);
    layout->addWidget(volverButton);
    layout->addStretch(1);

    // Enter moves the focus down the four entries, and Enter in the last one submits.
    connect(eCuilNuevaClave, &QLineEdit::returnPressed, eClaveAnterior, [this] { eClaveAnterior->setFocus(); });
    connect(eClaveAnterior, &QLineEdit::returnPressed, eClave1, [this] { eClave1->setFocus(); });
    connect(eClave1, &QLineEdit::returnPressed, eClave2, [this] { eClave2->setFocus(); });
    connect(eClave2, &QLineEdit::returnPressed, this, &TRegistro::Button5Click);
    connect(aceptar, &QPushButton::clicked, this, &TRegistro::Button5Click);
    connect(volverButton, &QPushButton::clicked, this, &TRegistro::Button50Click);
}

void TRegistro::Button4Click()
{
    win.showPage(this);
    // The entries are centred each time the screen is opened.
    centreIn(eClaveAnterior, pDatos);
    centreIn(eCuilNuevaClave, pDatos);
    centreIn(eClave1, pClave);
    centreIn(eClave2, pClave);
    eCuilNuevaClave->setFocus();
}

void TRegistro::Button5Click()
{
    runOperation([&] {
        NamedQuery& q = db.qPrestadores;
        // qPrestadores is about to be read for a CUIT, so the window withdraws the sign-in's
        // branch list first.
        emit retirarSucursales();
        q.close();
        // With own accounts the CUIT typed picks its account: one without an account on this
        // machine is not found, without asking the database.
        const bool cuenta = db.useAccountOf(eCuilNuevaClave->text());
        // Without an account the query is not opened, and the refusal below covers that case along
        // with the other not-found cases.
        if (cuenta) {
            q.setParam(QStringLiteral("cuil"), eCuilNuevaClave->text());
            q.open();
        }
        if (!cuenta || q.isEmpty() || !q.asBoolean(QStringLiteral("VIGENTE"))) {
            Dialogs::instance().message(QStringLiteral("Su CUIT no se ha encontrado."));
            q.close();
            focusToCorrect(eCuilNuevaClave);
            return;
        }
        // A current key that is not a whole number cannot be the stored one, and a provider without
        // a key (an empty CLAVE_APP) has none to prove: the insurer gives it one.
        bool numeric = false;
        // toLongLong fails on empty or non-digit text such as "12a", which leaves numeric false
        // and refuses the key.
        const qint64 anterior = eClaveAnterior->text().toLongLong(&numeric);
        if (!numeric || q.isNull(QStringLiteral("CLAVE_APP")) ||
            anterior != q.asLargeInt(QStringLiteral("CLAVE_APP"))) {
            Dialogs::instance().message(QStringLiteral("La clave actual no es correcta."));
            focusToCorrect(eClaveAnterior);
            return;
        }
        if (eClave1->text().isEmpty()) {
            Dialogs::instance().message(QString::fromUtf8("Ingrese la nueva clave (sólo números)."));
            focusToCorrect(eClave1);
            return;
        }
        // The key is stored as an integer, which would lose a leading 0: "0123" would become 123.
        if (eClave1->text().startsWith(QLatin1Char('0'))) {
            Dialogs::instance().message(QStringLiteral("La clave no puede comenzar en 0."));
            focusToCorrect(eClave1);
            return;
        }
        // On a mismatch both keys are cleared, so both are typed again.
        if (eClave1->text() != eClave2->text()) {
            Dialogs::instance().message(QStringLiteral("Las claves no son iguales. Intente de nuevo."));
            eClave1->clear();
            eClave2->clear();
            eClave1->setFocus();
            return;
        }
        // eClave1 holds at most 4 digits, so toInt always fits an int.
        const int clave = eClave1->text().toInt();
        q.edit();
        q.setField(QStringLiteral("CLAVE_APP"), clave);
        // post is given claveGuardada's check, which counts the rows holding this provider code
        // and the new key against 1.
        q.post(SignIn::claveGuardada(db, q.asLargeInt(QStringLiteral("CPRESTADOR")), clave));
        q.close();
        Dialogs::instance().message(QString::fromUtf8("Registrado con éxito"));
        volver();
    });
}

void TRegistro::Button50Click()
{
    volver();
}

void TRegistro::volver()
{
    // The page is hidden first, then the signal is emitted, then the entries are emptied, so no
    // key typed here stays in the page.
    win.hidePage(this);
    emit volverAlIngreso();
    for (QLineEdit* e : {eCuilNuevaClave, eClaveAnterior, eClave1, eClave2})
        e->clear();
}
