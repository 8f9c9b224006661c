/*
 * Holds two pages of the hospitalisation history. THistorialInternaciones fills a ListaInternados
 * from db.qHistorialInternaciones for the session's provider. On Ver Detalle or Enter it turns
 * that query's current row into an Internaciones::Internado and signals it. TInterDeta shows that
 * admission's fields and reads its practices and medicines into one read-only text. Going back
 * from the list to the main menu also closes the database connection.
 */
#include "hospital/THistorialInternaciones.h"

#include "data/TSeguridad.h"
#include "hospital/Internaciones.h"
#include "hospital/ListaInternados.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

THistorialInternaciones::THistorialInternaciones(Navegador& w)
    : Page(w, QStringLiteral("tHistorialInternaciones"))
{
    auto* layout = new QVBoxLayout(this);
    Edit11 = title(QStringLiteral("Edit11"), QStringLiteral("Hitorial de Internaciones"));
    Label42 = label(QStringLiteral("Label42"), QString());
    // The list and Button33Click share db.qHistorialInternaciones: the selected item is that
    // query's current row.
    ListView1 = new ListaInternados(QStringLiteral("ListView1"), db.qHistorialInternaciones, this);
    Button33 = button(QStringLiteral("Button33"), QStringLiteral("Ver Detalle"));
    Button36 = button(QStringLiteral("Button36"), QString::fromUtf8("Atrás"));
    for (QPushButton* b : {Button33, Button36})
        b->setAutoDefault(true);
    for (QWidget* c : std::initializer_list<QWidget*>{Edit11, Label42, ListView1, Button33, Button36})
        layout->addWidget(c);
    connect(Button33, &QPushButton::clicked, this, &THistorialInternaciones::Button33Click);
    // Activating an item does the same as Ver Detalle.
    connect(ListView1, &QListWidget::itemActivated, this, &THistorialInternaciones::Button33Click);
    connect(Button36, &QPushButton::clicked, this, &THistorialInternaciones::Button36Click);
    escapeGoesBack([this] { Button36Click(); });
}

void THistorialInternaciones::bHistorialInternacionesClick()
{
    win.showPage(this);
    // Read for the session's provider code; a reading that fails leaves the list empty, not
    // showing an earlier history.
    ListView1->abrir(sesion.cprestador);
    Label42->setText(sesion.lineaPrestador);
    ListView1->setFocus();
}

void THistorialInternaciones::Button33Click()
{
    NamedQuery& q = db.qHistorialInternaciones;
    // An empty history has no current row to turn into an admission, so nothing happens.
    if (q.isEmpty())
        return;
    emit detalleDe(Internaciones::internado(q));
}

void THistorialInternaciones::mostrar()
{
    win.showPage(this);
    ListView1->setFocus();
}

void THistorialInternaciones::Button36Click()
{
    win.showPage(QStringLiteral("tPrincipal"));
    // Leaving the history for the main menu also closes the database connection.
    db.disconnectDb();
}

TInterDeta::TInterDeta(Navegador& w) : Page(w, QStringLiteral("tInterDeta"))
{
    auto* layout = new QVBoxLayout(this);
    Edit12 = title(QStringLiteral("Edit12"), QString::fromUtf8("Detalle de Internación"));
    Label43 = label(QStringLiteral("Label43"), QString());
    Label44 = label(QStringLiteral("Label44"), QString());
    Label45 = label(QStringLiteral("Label45"), QStringLiteral("OBRA SOCIAL: Pendiente"));
    Label46 = label(QStringLiteral("Label46"), QString());
    Label47 = label(QStringLiteral("Label47"), QString());
    Label48 = label(QStringLiteral("Label48"), QString());
    Label50 = label(QStringLiteral("Label50"), QString());
    listaInterDeta = new QPlainTextEdit(this);
    listaInterDeta->setObjectName(QStringLiteral("listaInterDeta"));
    listaInterDeta->setReadOnly(true);
    listaInterDeta->setTabChangesFocus(true);
    Button40 = button(QStringLiteral("Button40"), QString::fromUtf8("Atrás"));
    Button40->setAutoDefault(true);
    for (QWidget* c : std::initializer_list<QWidget*>{Edit12, Label43, Label44, Label45, Label46, Label47, Label48,
                                                      Label50, listaInterDeta, Button40})
        layout->addWidget(c);
    connect(Button40, &QPushButton::clicked, this, &TInterDeta::Button40Click);
    escapeGoesBack([this] { Button40Click(); });
}

void TInterDeta::mostrar(const Internaciones::Internado& i)
{
    win.showPage(this);
    // Cleared first: if the reading below fails before setPlainText, the memo stays empty instead
    // of showing the previous admission.
    listaInterDeta->clear();
    Label44->setText(i.personaDni);
    Label46->setText(Internaciones::lineaNacimiento(i));
    Label47->setText(i.fecInternacion);
    Label48->setText(i.textoDiagnostico);
    Label50->setText(Internaciones::lineaMedico(i));
    runOperation([&] {
        // Example: two practices and one medicine give seven lines: "Prácticas:", a blank, both
        // practices, "Medicación:", a blank and the medicine.
        QStringList lineas{QString::fromUtf8("Prácticas:"), QString()};
        lineas << Internaciones::practicas(db, i);
        lineas << QString::fromUtf8("Medicación:") << QString();
        lineas << Internaciones::medicacion(db, i);
        listaInterDeta->setPlainText(lineas.join(QLatin1Char('\n')));
    });
    // The focus ends on Atrás whether or not the reading succeeded.
    Button40->setFocus();
}

void TInterDeta::Button40Click()
{
    emit volverAlHistorial();
}
