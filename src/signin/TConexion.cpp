/*
 * Runs the sign-in screen in three stages: a timed connectivity check, then the CUIT and key
 * entries, then a chooser of the provider's branches. tsplash ticks until tsplashTimer runs and
 * stops it; a successful connection shows the entry panels. bIngresarClick checks the entries
 * against qPrestadores, may hand over to the version update, and lists the provider's rows in
 * ComboBox1. Button48Click takes the chosen row into the session, emits the signals the window
 * connects, and disconnects. The list depends on qPrestadores staying where bIngresarClick left
 * it.
 */
#include "signin/TConexion.h"

#include "data/EventLog.h"
#include "data/LocalConfig.h"
#include "data/TSeguridad.h"
#include "platform/Dialogs.h"
#include "platform/FileVersion.h"
#include "screen/Largo.h"
#include "signin/SignIn.h"

#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The fixed height holds a label at y 0, 20 high, and an entry at y 24, 48 high: 72 of the 84
// pixels.
QFrame* entryPanel(QWidget* parent, const QString& name)
{
    auto* panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setFixedHeight(84);
    return panel;
}

} // namespace

TConexion::TConexion(Navegador& w, NuevaVersion nuevaVersion)
    : Page(w, QStringLiteral("tConexion")), m_nuevaVersion(std::move(nuevaVersion))
{
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(12);
    layout->addWidget(label(QStringLiteral("Label2"), QStringLiteral("INGRESO PRESTADORES")));
    lverificando = label(QStringLiteral("lverificando"), QStringLiteral("VERIFICANDO CONECTIVIDAD.. AGUARDE POR FAVOR..."));
    layout->addWidget(lverificando);
    bReintentar = button(QStringLiteral("bReintentar"), QString::fromUtf8("TOQUE AQUÍ PARA INTENTAR NUEVAMENTE"));
    layout->addWidget(bReintentar);
    // The entries, the buttons and the branch chooser stand in the middle of the portrait window.
    layout->addStretch(1);

    Panel1 = entryPanel(this, QStringLiteral("Panel1"));
    label(QStringLiteral("lCuil"), QStringLiteral("CUIT/CUIL:"), Panel1)->setGeometry(10, 0, 200, 20);
    eCuil = edit(QStringLiteral("eCuil"), QString::fromUtf8("Ingrese su CUIT (sólo números)"), Panel1);
    // The digits validator is set before Largo::limitar, which wraps the validator the entry
    // already has; a validator set afterwards would replace the limit.
    eCuil->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), eCuil));
    // 11 units is a full CUIT, and bIngresarClick refuses fewer.
    Largo::limitar(eCuil, 11);
    eCuil->setInputMethodHints(Qt::ImhDigitsOnly);
    eCuil->setGeometry(0, 24, 340, 48);
    layout->addWidget(Panel1);

    Panel2 = entryPanel(this, QStringLiteral("Panel2"));
    label(QStringLiteral("lClave"), QStringLiteral("CLAVE:"), Panel2)->setGeometry(10, 0, 200, 20);
    eClave = edit(QStringLiteral("eClave"), QStringLiteral("INGRESE SU CLAVE"), Panel2);
    eClave->setEchoMode(QLineEdit::Password);
    eClave->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), eClave));
    // 4 digits is a full key, and bIngresarClick refuses a shorter one.
    Largo::limitar(eClave, 4);
    eClave->setInputMethodHints(Qt::ImhDigitsOnly);
    eClave->setGeometry(0, 24, 200, 48);
    layout->addWidget(Panel2);

    bIngresar = button(QStringLiteral("bIngresar"), QStringLiteral("Ingresar"));
    layout->addWidget(bIngresar);
    Button4 = button(QStringLiteral("Button4"), QStringLiteral("Modificar clave de acceso"));
    layout->addWidget(Button4);

    Panel34 = new QFrame(this);
    Panel34->setObjectName(QStringLiteral("Panel34"));
    auto* chooser = new QVBoxLayout(Panel34);
    chooser->addWidget(label(QStringLiteral("lSucursal"), QStringLiteral("Seleccione sucursal:"), Panel34));
    ComboBox1 = new QComboBox(Panel34);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    // Enter and Esc in the branch list reach eventFilter before the combo box acts on them.
    ComboBox1->installEventFilter(this);
    chooser->addWidget(ComboBox1);
    Button48 = button(QStringLiteral("Button48"), QStringLiteral("Ingresar"), Panel34);
    chooser->addWidget(Button48);
    // The chooser stays hidden until a sign-in passes all its checks.
    Panel34->hide();
    layout->addWidget(Panel34);
    layout->addStretch(1);

    lInfoConexion = label(QStringLiteral("lInfoConexion"), QStringLiteral("---"));
    layout->addWidget(lInfoConexion);

    tsplash = new QTimer(this);
    tsplash->setObjectName(QStringLiteral("tsplash"));
    tsplash->setInterval(100);
    // Each tick is deferred through IoThread::whenIdleOnce, so it may run after the timer was
    // stopped; tsplashTimer checks for that case.
    connect(tsplash, &QTimer::timeout, this, [this] { IoThread::whenIdleOnce(this, [this] { tsplashTimer(); }); });
    connect(bReintentar, &QPushButton::clicked, this, &TConexion::bReintentarClick);
    connect(bIngresar, &QPushButton::clicked, this, &TConexion::bIngresarClick);
    // Enter in the key entry signs in, as the button does. Enter in the CUIT entry only moves on
    // to the key.
    connect(eClave, &QLineEdit::returnPressed, this, &TConexion::bIngresarClick);
    connect(eCuil, &QLineEdit::returnPressed, eClave, [this] { eClave->setFocus(); });
    connect(Button48, &QPushButton::clicked, this, &TConexion::Button48Click);
}

void TConexion::startCheck()
{
    // The timer repeats every 100 ms until tsplashTimer stops it, so the check starts at the first
    // tick.
    tsplash->start();
}

void TConexion::FormActivate(bool first)
{
    // The entries are centred on every activation, using the widths the panels and entries have at
    // that moment.
    centreIn(eCuil, Panel1);
    centreIn(eClave, Panel2);
    if (first) {
        Panel1->hide();
        Panel2->hide();
        // Later activations (such as the return from a message box) keep the retry button
        // of a failed check.
        bReintentar->hide();
    }
}

void TConexion::tsplashTimer()
{
    if (!tsplash->isActive())
        return; // a tick queued while an operation waited, after the timer was stopped
    // The server line is shown only when a local configuration file is found; otherwise its text
    // is still set but it stays hidden.
    lInfoConexion->hide();
    const LocalConfig config = LocalConfig::read();
    // A file that is found replaces the remembered settings and points the database at its server.
    // Without one, m_local keeps what was last found.
    if (config.exists) {
        m_local = config;
        db.setServer(config.servidor, config.puerto, config.bd);
        lInfoConexion->show();
        emit configuracionLocal();
    }
    lInfoConexion->setText(QStringLiteral("CONECTADO A Servidor: ") + m_local.servidor +
                           QStringLiteral(" /BD: ") + m_local.bd + QStringLiteral(" /Puerto: ") +
                           QString::number(m_local.puerto));
    // The timer is stopped before connecting, so each start makes one attempt, however long the
    // connection takes.
    tsplash->stop();
    bReintentar->hide();
    // When runGuarded reports failure, the user gets the message and the retry button takes the
    // focus.
    if (!runGuarded([&] { db.connectDb(); })) {
        Dialogs::instance().message(QStringLiteral("No se ha podido comprobar la conectividad de su dispositivo."));
        bReintentar->show();
        lverificando->hide();
        // The retry is all the screen offers now: Enter tries again.
        bReintentar->setFocus();
    }
    // Whether the entries appear depends on the connection state itself, not only on runGuarded's
    // result.
    if (!db.connected())
        return;
    Panel1->show();
    Panel2->show();
    bReintentar->hide();
    lverificando->setText(QString::fromUtf8("Conectividad comprobada con éxito"));
    eCuil->setFocus();
}

void TConexion::bReintentarClick()
{
    // This returns the screen to the verifying state; the restarted timer runs the check again at
    // its next tick.
    bReintentar->hide();
    lverificando->show();
    tsplash->start();
}

bool TConexion::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses in the branch list are handled here; every other event goes on to the base
    // filter.
    if (watched == ComboBox1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Button48Click();
            // The key is consumed, so the combo box does not act on it as well.
            return true;
        }
        if (key == Qt::Key_Escape) {
            ComboBox1Escape();
            return true;
        }
    }
    return Page::eventFilter(watched, event);
}

void TConexion::refuse(const QString& message, QLineEdit* focus, bool selectAll)
{
    // Every refusal clears the key entry, so a failed attempt never leaves a key typed. selectAll
    // marks a CUIT so the next typing replaces it.
    Dialogs::instance().message(message);
    eClave->clear();
    focus->setFocus();
    if (selectAll)
        focus->selectAll();
}

void TConexion::bIngresarClick()
{
    // runOperation wraps the whole attempt; each refusal returns from the lambda and ends the
    // attempt there.
    runOperation([&] {
        // Both entries take digits only, at most 11 and 4 units, so these counts require a
        // complete CUIT and a complete key.
        if (eCuil->text().size() < 11)
            return refuse(QStringLiteral("Verifique CUIT"), eCuil);
        if (eClave->text().size() < 4)
            return refuse(QStringLiteral("Verifique Clave"), eClave);
        NamedQuery& q = db.qPrestadores;
        // The list is withdrawn before qPrestadores is read again, so no branch can be chosen from
        // the previous provider's rows.
        retirarSucursales();
        q.close();
        // With own accounts the CUIT typed picks its account (a connection of another account is
        // closed first): one without an account on this machine is not found, without asking the
        // database.
        if (!db.useAccountOf(eCuil->text()))
            return refuse(QStringLiteral("El CUIT no fue encontrado"), eCuil, true);
        q.setParam(QStringLiteral("cuil"), eCuil->text());
        // The FTP settings follow the account, read in the same round trip (the scoped ftp_app
        // hands each provider its own FTP login where it has one).
        Batch lectura(db);
        // qPrestadores, and ftp_datos_conexion when the FTP settings belong to another account,
        // are opened together in one run of the batch.
        lectura.open(q);
        const bool ftp = db.ftpSettingsOfAnotherAccount();
        if (ftp)
            lectura.open(db.ftp_datos_conexion);
        lectura.run();
        if (ftp)
            db.takeFtpSettings();
        // An empty result and a provider that is no longer current are both reported as an unknown
        // CUIT.
        if (q.isEmpty() || !q.asBoolean(QStringLiteral("VIGENTE")))
            return refuse(QStringLiteral("El CUIT no fue encontrado"), eCuil, true);
        // A provider without a key (an empty CLAVE_APP) has none to type: the insurer gives it one.
        if (q.isNull(QStringLiteral("CLAVE_APP")) ||
            eClave->text().toInt() != q.asInteger(QStringLiteral("CLAVE_APP")))
            return refuse(QStringLiteral("Clave Incorrecta"), eClave);
        // The test CUIT skips the version read altogether.
        if (eCuil->text() != QLatin1String(SignIn::kTestCuit)) {
            NamedQuery& v = db.ftp_archivo_actualizar;
            v.close();
            v.open();
            // An empty result is read as an empty version.
            m_versionNueva = v.isEmpty() ? QString() : v.asString(QStringLiteral("Version"));
            // m_nuevaVersion is called only when the versions differ. When it returns true, the
            // update has taken over and the branch chooser is not shown.
            if (builtVersion() != m_versionNueva && m_nuevaVersion(m_versionNueva))
                return;
        }
        Panel34->show();
        ComboBox1->clear();
        // Each row of qPrestadores becomes one item, in the query's order, so item i stands for
        // the i-th row counted from the first.
        for (q.first(); !q.eof(); q.next())
            ComboBox1->addItem(q.asString(QStringLiteral("PRESTADOR")) + QStringLiteral(" - ") +
                               q.asString(QStringLiteral("DOMICILIO")));
        // No branch is preselected, and Button48Click refuses index -1 until one is chosen.
        ComboBox1->setCurrentIndex(-1);
        // The cursor goes back to the first row, from which Button48Click counts the chosen index.
        q.first();
        ComboBox1->setFocus();
    });
}

void TConexion::Button48Click()
{
    runOperation([&] {
        if (ComboBox1->currentIndex() < 0) {
            Dialogs::instance().message(QString::fromUtf8("Debe seleccionar una opción."));
            return;
        }
        NamedQuery& q = db.qPrestadores;
        // Example: with the cursor on the first row and the third item chosen (index 2), moveTo
        // lands two rows further on, on that item's row.
        q.moveTo(q.recNo() + ComboBox1->currentIndex());
        const int tipo = q.asInteger(QStringLiteral("CPRESTADOR_TIPO"));
        // The kind flags are set before sucursalElegida is emitted, since the window acts on that
        // signal.
        if (tipo == 40)
            sesion.esFarmacia = 1;
        if (q.asBoolean(QStringLiteral("ES_CLINICA")))
            sesion.EsClinica = 1;
        // This is emitted before cprestador and the provider lines are filled in; its argument
        // says whether the report hides the medicines area.
        emit sucursalElegida(SignIn::ocultaMedicamentos(tipo));
        win.hidePage(this);
        sesion.cprestador = q.asInteger(QStringLiteral("CPRESTADOR"));
        sesion.prestador = q.asString(QStringLiteral("PRESTADOR"));
        // get_prestador reads the chosen row, which is still current after moveTo.
        get_prestador();
        // Once the provider is in the session, the connection is closed and the branch list
        // withdrawn.
        db.disconnectDb();
        retirarSucursales();
    });
}

void TConexion::get_prestador()
{
    NamedQuery& q = db.qPrestadores;
    // The CUIL arrives as a number and is kept in the session as its decimal text.
    const qint64 cuil = q.asLargeInt(QStringLiteral("CUIL"));
    sesion.cuil = QString::number(cuil);
    sesion.prestador = q.asString(QStringLiteral("PRESTADOR"));
    // The pages built so far show the lines now; the others take them from the session when built.
    sesion.lineaPrestador =
        SignIn::lineaPrestador(q.asString(QStringLiteral("TRATAMIENTO")), sesion.prestador, cuil);
    // The pharmacy line is built only for pharmacies, which Button48Click marks before calling
    // here.
    if (sesion.esFarmacia == 1)
        sesion.lineaFarmacia = SignIn::lineaFarmacia(sesion.prestador, cuil);
    emit lineasDelPrestador();
    // The sign-in is logged with the CUIL and this build's version.
    EventLog::ingreso(db, sesion.cuil, builtVersion());
}

void TConexion::ComboBox1Escape()
{
    // Esc leaves the chooser and returns to the CUIT, with the key to be typed again.
    Panel34->hide();
    eCuil->setFocus();
    eClave->clear();
}

void TConexion::mostrar()
{
    win.showPage(this);
    // focusFirstEmpty skips entries that are not shown, so before a successful check neither entry
    // takes the focus.
    if (Panel34->isHidden())
        focusFirstEmpty({eCuil, eClave});
    else
        ComboBox1->setFocus();
}

void TConexion::retirarSucursales()
{
    Panel34->hide();
    ComboBox1->clear();
}

void TConexion::limpiarIngreso()
{
    // The key is cleared along with the CUIT, so the next provider starts from empty entries.
    eClave->clear();
    eCuil->clear();
    eCuil->setFocus();
}
