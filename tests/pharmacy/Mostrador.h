#pragma once
// The pharmacy counter in tests: the demo database reloaded before each test, the pharmacy signed
// in through the sign-in screen, and the steps of a dispensation as a pharmacist does them.
#include "pharmacy/TFarmacia.h"
#include "pharmacy/TImpFarma.h"
#include "support/Session.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

struct Mostrador
{
    // The demo's pharmacy branch: FARMACIA SAN MARTIN.
    static constexpr int kFarmacia = 10450;

    // Creates the test's database with the demo data.
    static std::unique_ptr<TestDatabase> baseDeDatos(const QString& name);
    // A prescription of RODRÍGUEZ, CARLA INÉS (DNI 33987654, plan 500 at 70%) loaded `dias` days
    // ago with validation code `codigo` and `lineas` prescription lines (MEDICAMENTO set when
    // `conMedicamento`), the first `entregadas` of them already dispensed by another pharmacy.
    static void receta(TestDatabase& tdb, const QString& cinterno, int corden, int dias,
                       const QString& codigo, int lineas = 2, int entregadas = 0, bool conMedicamento = true);
    // Every row of every table except the prescription lines of `cinterno`, as text: what a
    // recording must leave untouched.
    static QString restoDeLaBase(TestDatabase& tdb, const QString& cinterno);

    // Builds the window and, unless told otherwise, signs the pharmacy in; through other connection
    // settings when given (such as a latency proxy in front of the test's database).
    explicit Mostrador(TestDatabase& tdb, bool conFarmacia = true, const std::optional<DbSettings>& via = {});

    // Signs the pharmacy in and waits for its screen.
    void entrar();

    TFarmacia* f() const { return s.win->farmacia(); }
    TImpFarma* imp() const { return s.win->impFarma(); }
    QString paginaActual() const { return s.win->currentPage()->objectName(); }
    QStringList mensajes() { return s.dialogs->take(); }

    // Types DNI and code as a pharmacist does and presses Enter in the code edit.
    void buscar(const QString& dni, const QString& codigo);
    // Types a barcode into line n and presses Enter, as the scanner does.
    void escanear(int n, const QString& codigo);
    void tecla(Qt::Key key);

    TestDatabase& tdb;
    Session s;
};
