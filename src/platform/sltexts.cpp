/*
 * Answers Qt's requests for its built-in texts with Slovenian wording held in a constant table, so
 * no translation file is loaded. InstallSlovenianTexts attaches a small translator to the
 * application; from then on a QCoreApplication::translate call that reaches it goes through
 * translate() to SlovenianText, which searches the table by context and source together. A miss
 * comes back null, and Qt then tries the next translator and at last falls back to the source
 * text. The only state that changes is the flag that marks the installation, and the application
 * object has to exist before that call.
 */
#include "platform/sltexts.h"

#include <QCoreApplication>
#include <QString>
#include <QTranslator>

#include <cstring>

namespace {

// One row of the table. The members point at string literals, which live as long as the program,
// so nothing is copied or freed. Context and source together form the key: "Print" gives "Natisni"
// under QPrintPreviewDialog but "Izpis" under QPrintDialog.
struct Text {
    // Has to equal, letter for letter, the context Qt passes, which for tr() is the name of the
    // class that asks.
    const char* context;
    // Compared byte for byte, with the "&" of a shortcut, the line breaks and the final dots:
    // under QFileDialog "&Open" and "Open" are two rows. A row whose spelling differs from Qt's is
    // simply not found, with no error.
    const char* source;
    // Keeps the source's "%1", since Qt puts the file name or number in after the translation. The
    // "&" may stand before another letter, as in "P&reimenuj" for "&Rename".
    const char* slovenian;
};

// Qt's English texts as its classes ask for them.
const Text Texts[] = {
    // Standard buttons of message boxes and button boxes.
    {"QPlatformTheme", "OK", "V redu"},
    {"QPlatformTheme", "Cancel", "Preklici"},
    {"QPlatformTheme", "&Yes", "&Da"},
    {"QPlatformTheme", "&No", "&Ne"},
    {"QPlatformTheme", "Yes to &All", "Da za &vse"},
    {"QPlatformTheme", "N&o to All", "N&e za vse"},
    {"QPlatformTheme", "Save", "Shrani"},
    {"QPlatformTheme", "Open", "Odpri"},
    {"QPlatformTheme", "Close", "Zapri"},
    {"QPlatformTheme", "Apply", "Uporabi"},
    {"QPlatformTheme", "Help", "Pomoc"},
    {"QPlatformTheme", "Discard", "Zavrzi"},
    {"QPlatformTheme", "Reset", "Ponastavi"},
    {"QPlatformTheme", "Abort", "Prekini"},
    {"QPlatformTheme", "Retry", "Poskusi znova"},
    {"QPlatformTheme", "Ignore", "Prezri"},
    {"QGnomeTheme", "&OK", "&V redu"},
    {"QGnomeTheme", "&Save", "&Shrani"},
    {"QGnomeTheme", "&Cancel", "&Preklici"},
    {"QGnomeTheme", "&Close", "&Zapri"},
    {"QGnomeTheme", "Close without Saving", "Zapri brez shranjevanja"},
    // The file dialog.
    {"QFileDialog", "Look in:", "Poglej v:"},
    {"QFileDialog", "File &name:", "&Ime datoteke:"},
    {"QFileDialog", "Files of type:", "Vrsta datotek:"},
    {"QFileDialog", "&Open", "&Odpri"},
    {"QFileDialog", "&Save", "&Shrani"},
    {"QFileDialog", "&Choose", "&Izberi"},
    {"QFileDialog", "Open", "Odpri"},
    {"QFileDialog", "Save As", "Shrani kot"},
    {"QFileDialog", "Back", "Nazaj"},
    {"QFileDialog", "Forward", "Naprej"},
    {"QFileDialog", "Parent Directory", "Nadrejena mapa"},
    {"QFileDialog", "Create New Folder", "Nova mapa"},
    {"QFileDialog", "List View", "Seznam"},
    {"QFileDialog", "Detail View", "Podrobnosti"},
    {"QFileDialog", "Go back", "Nazaj"},
    {"QFileDialog", "Go forward", "Naprej"},
    {"QFileDialog", "Go to the parent directory", "V nadrejeno mapo"},
    {"QFileDialog", "Create a New Folder", "Ustvari novo mapo"},
    {"QFileDialog", "Change to list view mode", "Prikazi kot seznam"},
    {"QFileDialog", "Change to detail view mode", "Prikazi podrobnosti"},
    {"QFileDialog", "Sidebar", "Stranska vrstica"},
    {"QFileDialog", "List of places and bookmarks", "Mesta in zaznamki"},
    {"QFileDialog", "Files", "Datoteke"},
    {"QFileDialog", "New Folder", "Nova mapa"},
    {"QFileDialog", "&New Folder", "&Nova mapa"},
    {"QFileDialog", "&Rename", "P&reimenuj"},
    {"QFileDialog", "&Delete", "&Zbrisi"},
    {"QFileDialog", "Show &hidden files", "Pokazi &skrite datoteke"},
    {"QFileDialog", "Remove", "Odstrani"},
    {"QFileDialog", "My Computer", "Moj racunalnik"},
    {"QFileDialog", "Computer", "Racunalnik"},
    {"QFileDialog", "Recent Places", "Nedavna mesta"},
    {"QFileDialog", "Directory:", "Mapa:"},
    {"QFileDialog", "Directories", "Mape"},
    {"QFileDialog", "All Files (*)", "Vse datoteke (*)"},
    {"QFileDialog", "Are you sure you want to delete '%1'?", "Res zelite zbrisati '%1'?"},
    {"QFileDialog", "Could not delete directory.", "Mape ni mogoce zbrisati."},
    {"QFileDialog", "%1 already exists.\nDo you want to replace it?", "Datoteka %1 ze obstaja.\nJo zelite zamenjati?"},
    {"QFileDialog", "%1\nFile not found.\nPlease verify the correct file name was given.",
     "%1\nDatoteke ni mogoce najti.\nPreverite, ali je ime pravo."},
    {"QFileDialog", "%1\nDirectory not found.\nPlease verify the correct directory name was given.",
     "%1\nMape ni mogoce najti.\nPreverite, ali je ime pravo."},
    {"QFileSystemModel", "Name", "Ime"},
    {"QFileSystemModel", "Size", "Velikost"},
    {"QFileSystemModel", "Type", "Vrsta"},
    {"QFileSystemModel", "Date Modified", "Spremenjeno"},
    {"QFileSystemModel", "My Computer", "Moj racunalnik"},
    {"QFileSystemModel", "Computer", "Racunalnik"},
    {"QFileSystemModel", "%1 TB", "%1 TB"},
    {"QFileSystemModel", "%1 byte(s)", "%1 B"},
    // Input boxes and the print dialog.
    {"QInputDialog", "Enter a value:", "Vnesi vrednost:"},
    // The print preview's title and tool bar.
    {"QPrintPreviewDialog", "Print Preview", "Predogled tiskanja"},
    {"QPrintPreviewDialog", "Next page", "Naslednja stran"},
    {"QPrintPreviewDialog", "Previous page", "Prejsnja stran"},
    {"QPrintPreviewDialog", "First page", "Prva stran"},
    {"QPrintPreviewDialog", "Last page", "Zadnja stran"},
    {"QPrintPreviewDialog", "Fit width", "Prilagodi sirini"},
    {"QPrintPreviewDialog", "Fit page", "Prilagodi strani"},
    {"QPrintPreviewDialog", "Zoom in", "Povecaj"},
    {"QPrintPreviewDialog", "Zoom out", "Pomanjsaj"},
    {"QPrintPreviewDialog", "Portrait", "Pokoncno"},
    {"QPrintPreviewDialog", "Landscape", "Lezece"},
    {"QPrintPreviewDialog", "Show single page", "Ena stran"},
    {"QPrintPreviewDialog", "Show facing pages", "Dve strani"},
    {"QPrintPreviewDialog", "Show overview of all pages", "Vse strani"},
    {"QPrintPreviewDialog", "Print", "Natisni"},
    {"QPrintPreviewDialog", "Page setup", "Nastavitev strani"},
    {"QPrintDialog", "Print", "Izpis"},
    {"QPrintDialog", "&Print", "&Natisni"},
    {"QPrintDialog", "&Options >>", "&Moznosti >>"},
    {"QPrintDialog", "&Options <<", "&Moznosti <<"},
    {"QPrintDialog", "Print to File (PDF)", "Izpis v datoteko (PDF)"},
    {"QPrintDialog", "Local file", "Datoteka"},
    {"QPrintDialog", "Write PDF file", "Zapisi datoteko PDF"},
    {"QPrintDialog", "Print To File ...", "Izpis v datoteko ..."},
    {"QPrintDialog", "Print all", "Natisni vse"},
    {"QPrintDialog", "Print selection", "Natisni izbrano"},
    {"QPrintDialog", "Print range", "Natisni obseg"},
    {"QPrintDialog", "Print current page", "Natisni trenutno stran"},
    // Context menus of the edit fields.
    {"QLineEdit", "&Undo", "&Razveljavi"},
    {"QLineEdit", "&Redo", "&Uveljavi"},
    {"QLineEdit", "Cu&t", "&Izrezi"},
    {"QLineEdit", "&Copy", "&Kopiraj"},
    {"QLineEdit", "&Paste", "&Prilepi"},
    {"QLineEdit", "Delete", "Zbrisi"},
    {"QLineEdit", "Select All", "Izberi vse"},
};

class SlovenianTranslator : public QTranslator {
public:
    using QTranslator::QTranslator;
    // A QTranslator with no file loaded reports itself empty, and installTranslator then sends no
    // LanguageChange event. The table is always there, so the answer is false.
    bool isEmpty() const override { return false; }
    // Disambiguation and plural count are ignored, so a context and source have one text whatever
    // the number: "%1 byte(s)" becomes "%1 B" for 1 and for 5 alike.
    QString translate(const char* context, const char* source, const char* /*disambiguation*/,
                      int /*n*/) const override
    {
        // The program's own texts pass through here too, as Tr() asks the same application; a
        // context that is not in the table gives null and leaves them as written.
        return SlovenianText(context, source);
    }
};

}  // namespace

QString SlovenianText(const char* context, const char* source)
{
    // strcmp must not be given a null pointer, so a missing context or source counts as not found.
    if (!context || !source) return {};
    // A linear search in which the first match wins; if a pair were entered twice, the later row
    // would never be used.
    for (const Text& t : Texts)
        if (std::strcmp(t.context, context) == 0 && std::strcmp(t.source, source) == 0)
            return QString::fromUtf8(t.slovenian);
    // Null rather than a copy of the source: Qt takes a non-null result as the translation and
    // would ask no further translator.
    return {};
}

void InstallSlovenianTexts()
{
    static bool installed = false;
    // Without an application there is nothing to install into. The flag stays false in that case,
    // so a later call, made once the application exists, still installs the texts.
    if (installed || !QCoreApplication::instance()) return;
    installed = true;
    // installTranslator does not take ownership; the application as parent keeps the translator
    // alive while it is in use and deletes it at the end.
    QCoreApplication::installTranslator(new SlovenianTranslator(QCoreApplication::instance()));
}
