// The quiz's windows on the toolkit: start-up order and main window, the
// welcome window's headline, scrolling and registration, the about and
// information windows. Each test runs in a fresh folder as current directory.
#include <QDir>
#include <QFile>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>
#include <algorithm>
#include <map>
#include <memory>
#include <optional>

#include "tests/support/recording_error_box.h"
#include "tests/support/temp_folder.h"
#include "tests/support/window_files.h"
#include "tests/support/window_session.h"
#include "text/cp1251.h"
#include "toolkit/application.h"
#include "toolkit/qt/platform.h"
#include "toolkit/qt/qt_access.h"
#include "ui/look.h"
#include "ui/startup.h"
#include "ui/unit1.h"
#include "ui/unit2.h"
#include "ui/unit3.h"
#include "ui/unit4.h"
#include "ui/unit5.h"

using testing_support::Bytes;
using testing_support::FileBytes;
using testing_support::HostFileName;
using testing_support::PutFile;

// QtTest calls init() and cleanup() around each test and each data row, so a row starts with its
// own session. A test first calls Create(), which builds the five windows and sets the pointers
// Form1 to Form5. Most then call app_->Start() or show one window themselves. Checks go either
// through the toolkit's controls or, by way of the tk::qt functions, to the Qt widgets behind
// them. box_ records the messages a user would have seen.
class WindowsTest : public testing_support::WindowSession {
  Q_OBJECT

 private slots:
  void init() { BeginSession(); }
  void cleanup() { EndSession(); }

  // The creation order is not the numeric one: Form2 comes first and is also the main window, and
  // Form5 comes before Form4. The first half looks at the state after Create() alone, the second
  // at what Start() adds.
  void windows_are_created_in_order_with_the_welcome_window_as_main() {
    Create();
    auto forms = app_->Forms();
    QCOMPARE(forms.size(), std::size_t{5});
    QCOMPARE(forms[0], static_cast<tk::TForm*>(Form2));
    QCOMPARE(forms[1], static_cast<tk::TForm*>(Form1));
    QCOMPARE(forms[2], static_cast<tk::TForm*>(Form3));
    QCOMPARE(forms[3], static_cast<tk::TForm*>(Form5));
    QCOMPARE(forms[4], static_cast<tk::TForm*>(Form4));
    QCOMPARE(app_->MainForm(), static_cast<tk::TForm*>(Form2));
    // Only the about window shows itself while being created.
    QVERIFY(Form3->Visible());
    QVERIFY(!Form2->Visible() && !Form1->Visible() && !Form5->Visible() && !Form4->Visible());

    // Without a launch code the main window comes up maximised, while the about window, already on
    // screen, keeps its normal size.
    app_->Start(std::nullopt);
    QVERIFY(Form2->Visible());
    QVERIFY(tk::qt::WindowOf(Form2)->isMaximized());
    QVERIFY(Form3->Visible());
    QVERIFY(!tk::qt::WindowOf(Form3)->isMaximized());
  }

  void launch_code_7_starts_minimised_and_restores_to_normal() {
    Create();
    app_->Start(tk::kShowMinimized);
    QVERIFY(tk::qt::WindowOf(Form2)->isMinimized());
    // Qt keeps minimised and maximised as separate flags that a window can hold together. The
    // maximised flag must be absent here, or restoring the window would bring it back maximised.
    QVERIFY(!tk::qt::WindowOf(Form2)->isMaximized());
  }

  // Tab and Shift+Tab visit exactly the visible controls of a window's
  // layout that take the focus, in their tab order, and come round again.
  void tab_cycles_the_controls_of_each_window_data() {
    // The number selects the window as in its pointer's name (2 is Form2); it indexes the forms
    // array in the test body.
    QTest::addColumn<int>("window");
    QTest::addColumn<QStringList>("cycle");
    QTest::newRow("welcome") << 2 << QStringList{"Edit1", "Edit2", "BitBtn1", "BitBtn2", "Edit3"};
    // Memo2 and BitBtn2 of this window are left out of the cycle but are in the name map below, so
    // a Tab that wrongly lands on one is reported by its name.
    QTest::newRow("test, before Start")
        << 1 << QStringList{"Memo1",     "BitBtn1",   "Memo3",     "CheckBox1",
                            "CheckBox2", "CheckBox3", "CheckBox4", "CheckBox5"};
    QTest::newRow("result") << 5 << QStringList{"BitBtn1", "BitBtn2"};
    QTest::newRow("information") << 4 << QStringList{"Memo1", "BitBtn2", "BitBtn3", "BitBtn4", "BitBtn1"};
  }
  void tab_cycles_the_controls_of_each_window() {
    QFETCH(int, window);
    QFETCH(QStringList, cycle);
    Create();
    app_->Start(std::nullopt);
    // Focus is compared by control name to make a failure readable. Names repeat between windows
    // (four widgets here are called BitBtn1), so the name alone does not tell which window has the
    // focus.
    std::map<QWidget*, QString> names = {
        {tk::qt::WidgetOf(Form2->Edit1), "Edit1"},     {tk::qt::WidgetOf(Form2->Edit2), "Edit2"},
        {tk::qt::WidgetOf(Form2->Edit3), "Edit3"},     {tk::qt::WidgetOf(Form2->BitBtn1), "BitBtn1"},
        {tk::qt::WidgetOf(Form2->BitBtn2), "BitBtn2"}, {tk::qt::WidgetOf(Form2->BitBtn4), "BitBtn4"},
        {tk::qt::WidgetOf(Form1->Memo1), "Memo1"},     {tk::qt::WidgetOf(Form1->Memo2), "Memo2"},
        {tk::qt::WidgetOf(Form1->Memo3), "Memo3"},     {tk::qt::WidgetOf(Form1->BitBtn1), "BitBtn1"},
        {tk::qt::WidgetOf(Form1->BitBtn2), "BitBtn2"}, {tk::qt::WidgetOf(Form5->BitBtn1), "BitBtn1"},
        {tk::qt::WidgetOf(Form5->BitBtn2), "BitBtn2"}, {tk::qt::WidgetOf(Form4->Memo1), "Memo1"},
        {tk::qt::WidgetOf(Form4->BitBtn1), "BitBtn1"}, {tk::qt::WidgetOf(Form4->BitBtn2), "BitBtn2"},
        {tk::qt::WidgetOf(Form4->BitBtn3), "BitBtn3"}, {tk::qt::WidgetOf(Form4->BitBtn4), "BitBtn4"},
    };
    // AnswerBox() counts from 0 and the control names from 1: box 0 is CheckBox1, box 4 is
    // CheckBox5.
    for (int box = 0; box < 5; ++box) {
      names[tk::qt::WidgetOf(Form1->AnswerBox(box))] = QString("CheckBox%1").arg(box + 1);
    }
    // The null entry at index 0 lets the window number serve as the index; no data row uses 0.
    tk::TForm* const forms[] = {nullptr, Form1, Form2, Form3, Form4, Form5};
    tk::TForm* form = forms[window];
    form->Show();
    QWidget* top = tk::qt::WindowOf(form);
    // Qt reports a focus widget only for the active window, so reading the focus before this wait
    // could give null.
    QVERIFY(QTest::qWaitForWindowActive(top));
    // Gives "<other>" when nothing has the focus, when another window has it, or when the control
    // is not in the map. A stray focus then fails the comparison instead of passing under a name
    // shared with another window.
    auto focused = [&] {
      QWidget* focus = QApplication::focusWidget();
      return focus != nullptr && focus->window() == top && names.count(focus) ? names[focus]
                                                                              : QString("<other>");
    };
    QCOMPARE(focused(), cycle.front());
    QStringList forward{focused()};
    for (int i = 0; i < cycle.size(); ++i) {
      // The key goes to the native window handle, not to a chosen widget, so Qt delivers it to
      // whatever has the focus at that moment, as with real typing.
      QTest::keyClick(top->windowHandle(), Qt::Key_Tab);
      forward.append(focused());
    }
    // One entry before the first key and one after each key give one more than the cycle's length;
    // the last must be the first control again. For the result window that is BitBtn1, BitBtn2,
    // BitBtn1.
    QCOMPARE(forward, cycle + QStringList{cycle.front()});
    QStringList backward{focused()};
    for (int i = 0; i < cycle.size(); ++i) {
      // Qt reports Shift+Tab as the separate key Key_Backtab with the Shift modifier.
      QTest::keyClick(top->windowHandle(), Qt::Key_Backtab, Qt::ShiftModifier);
      backward.append(focused());
    }
    QStringList reversed = cycle;
    std::reverse(reversed.begin(), reversed.end());
    // The reversed cycle already ends with the first control, so putting that control in front as
    // well gives the full round. The welcome window expects Edit1, Edit3, BitBtn2, BitBtn1, Edit2,
    // Edit1.
    reversed.prepend(cycle.front());
    QCOMPARE(backward, reversed);
  }

  void window_references_are_cleared_when_the_windows_go() {
    Create();
    QVERIFY(Form1 && Form2 && Form3 && Form4 && Form5);
    // Destroys the application ahead of cleanup(). The global pointers must become null with it,
    // so that none is left pointing at a destroyed window.
    app_.reset();
    QVERIFY(!Form1 && !Form2 && !Form3 && !Form4 && !Form5);
  }

  void missing_title_file_is_shown_before_any_window() {
    Create();
    QCOMPARE(box_.shown.size(), std::size_t{1});
    QCOMPARE(box_.shown[0].text, std::string("File not found."));
    // The about window shows itself during creation, so a count of 0 proves that the message came
    // before even that window.
    QCOMPARE(box_.shown[0].windows_on_screen, 0);
    QCOMPARE(Form2->Label6->Caption(), std::string("проегононголмпгнг"_cp1251));
    QVERIFY(Form3->Visible());
  }

  void headline_is_the_first_non_empty_line_of_the_title_file() {
    // The file must be in place before Create(), since the headline is read while the windows are
    // created. Its first line is empty and must be skipped, and the third must be ignored. The
    // caption keeps the raw "&".
    QVERIFY(PutFile(files::kTitleName, Bytes("\r\nТест &по информатике\r\nвторая\r\n"_cp1251)));
    Create();
    QVERIFY(box_.shown.empty());
    QCOMPARE(Form2->Label6->Caption(), std::string("Тест &по информатике"_cp1251));
  }

  void restored_welcome_window_scrolls_to_its_controls() {
    Create();
    app_->Start(std::nullopt);
    QScrollArea* scroller = tk::qt::ScrollerOf(Form2);
    // The size of a maximised window on a 1024 x 768 screen; set on the normal
    // window, so that the test screen's own maximising cannot overtake it.
    QVERIFY(QTest::qWaitForWindowExposed(tk::qt::WindowOf(Form2)));
    tk::qt::WindowOf(Form2)->showNormal();
    tk::qt::WindowOf(Form2)->resize(1024, 749);
    // 1024 x 749 is larger both ways than the client area's minimum of 897 x 649, so neither bar
    // is needed. The checks poll because the layout follows a resize through the event loop.
    QTRY_VERIFY(!scroller->verticalScrollBar()->isVisible());
    QTRY_VERIFY(!scroller->horizontalScrollBar()->isVisible());

    tk::qt::WindowOf(Form2)->showNormal();
    tk::qt::WindowOf(Form2)->resize(798, 551);  // the restored bounds, without the frame
    // Now 798 is less than 897 and 551 less than 649, so both bars must appear. The minimum size
    // checked last is what keeps the contents from shrinking with the window.
    QTRY_VERIFY(scroller->verticalScrollBar()->isVisible());
    QTRY_VERIFY(scroller->horizontalScrollBar()->isVisible());
    QCOMPARE(tk::qt::ClientAreaOf(Form2)->minimumSize(), QSize(897, 649));
  }

  void registration_writes_the_pupil_line_and_opens_the_test_data() {
    // The texts are held as Windows-1251 bytes, since the record is compared byte for byte with
    // the file. A record is surname, blank, first name and CR LF, so two empty boxes still leave a
    // line with one blank.
    QTest::addColumn<QByteArray>("surname");
    QTest::addColumn<QByteArray>("first_name");
    QTest::addColumn<QByteArray>("record");
    QTest::newRow("names") << Bytes("Иванов"_cp1251) << Bytes("Пётр"_cp1251)
                           << Bytes("Иванов Пётр\r\n"_cp1251);
    QTest::newRow("empty boxes") << QByteArray() << QByteArray() << QByteArray(" \r\n");
  }
  void registration_writes_the_pupil_line_and_opens_the_test() {
    QFETCH(QByteArray, surname);
    QFETCH(QByteArray, first_name);
    QFETCH(QByteArray, record);
    Create();
    app_->Start(std::nullopt);
    // Create() reports the missing title file, so the list is emptied here to make the later check
    // count registration messages alone.
    box_.shown.clear();
    Form2->Edit1->SetText(surname.toStdString());
    Form2->Edit2->SetText(first_name.toStdString());
    // The value in Edit3 does not appear in the expected record: the line holds the two names and
    // nothing else.
    Form2->Edit3->SetText("9");
    QTest::mouseClick(tk::qt::WidgetOf(Form2->BitBtn2), Qt::LeftButton);
    QVERIFY(box_.shown.empty());
    QCOMPARE(FileBytes(files::kRecordName), record);
    QVERIFY(!Form2->BitBtn2->Visible());
    QVERIFY(Form1->Visible());
  }

  // A folder in the record's place cannot be opened as a file, even by root.
  void failed_registration_keeps_the_button_for_another_try() {
    Create();
    app_->Start(std::nullopt);
    box_.shown.clear();
    QVERIFY(QDir().mkdir(HostFileName(files::kRecordName)));
    Form2->Edit1->SetText("A");
    Form2->Edit2->SetText("B");
    QTest::mouseClick(tk::qt::WidgetOf(Form2->BitBtn2), Qt::LeftButton);
    QCOMPARE(box_.shown.size(), std::size_t{1});
    QCOMPARE(box_.shown[0].text, std::string("File access denied."));
    QCOMPARE(box_.shown[0].caption, app_->Title());
    QVERIFY(Form2->BitBtn2->Visible());
    QVERIFY(!Form1->Visible());

    // With the folder gone the same click must succeed using the texts still in the boxes. The
    // message count stays at 1, so the second try added no message.
    QVERIFY(QDir().rmdir(HostFileName(files::kRecordName)));
    QTest::mouseClick(tk::qt::WidgetOf(Form2->BitBtn2), Qt::LeftButton);
    QCOMPARE(box_.shown.size(), std::size_t{1});
    QCOMPARE(FileBytes(files::kRecordName), QByteArray("A B\r\n"));
    QVERIFY(!Form2->BitBtn2->Visible());
    QVERIFY(Form1->Visible());
  }

  void about_window_has_a_fixed_dialog_frame_at_the_top_left() {
    Create();
    QWidget* about = tk::qt::WindowOf(Form3);
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    QCOMPARE(about->minimumSize(), QSize(436, 227));
    QCOMPARE(about->maximumSize(), QSize(436, 227));
    Qt::WindowFlags flags = about->windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QCOMPARE(about->pos(), QPoint(0, 0));
    // The empty label measures one blank.
    QFontMetrics metrics(tk::qt::WidgetOf(Form3->Label1)->font());
    QCOMPARE(tk::qt::WidgetOf(Form3->Label1)->width(), metrics.horizontalAdvance(' '));
  }

  void about_button_brings_back_the_closed_about_window_unchanged() {
    Create();
    app_->Start(std::nullopt);
    QPoint place = tk::qt::WindowOf(Form3)->pos();
    // Closing must hide the window and not destroy it, since Form3 is used again straight after
    // and the button has to show the same window at its old place.
    tk::qt::WindowOf(Form3)->close();
    QVERIFY(!Form3->Visible());
    QTest::mouseClick(tk::qt::WidgetOf(Form2->BitBtn1), Qt::LeftButton);
    QVERIFY(Form3->Visible());
    QCOMPARE(tk::qt::WindowOf(Form3)->pos(), place);
  }

  // Each picture and icon the windows name is built into the program, at the
  // size it was drawn; a build that left them out would show empty places.
  void pictures_and_icons_are_built_in_data() {
    QTest::addColumn<QString>("asset");
    QTest::addColumn<QSize>("size");
    QTest::newRow("owl") << QString(ui::kOwlPicture) << QSize(174, 194);
    QTest::newRow("portrait") << QString("portrait.bmp") << QSize(112, 152);
    QTest::newRow("window icon") << QString(ui::kWindowIcon) << QSize(32, 32);
    QTest::newRow("application icon") << QString(ui::kApplicationIcon) << QSize(32, 32);
    QTest::newRow("exit glyph") << QString("exit.bmp") << QSize(36, 18);
  }
  void pictures_and_icons_are_built_in() {
    QFETCH(QString, asset);
    QFETCH(QSize, size);
    QCOMPARE(tk::qt::Asset(asset.toStdString()).size(), size);
  }

  // The result window shows the owl at its natural size, cut at the edges of
  // its area; the welcome window stretches it over the whole of its area.
  void owl_is_cut_on_the_result_window_and_stretched_on_the_welcome_window() {
    Create();
    // Both images are brought to one pixel format, because QImage's comparison also takes the
    // format into account.
    QImage owl = tk::qt::Asset(ui::kOwlPicture).toImage().convertToFormat(QImage::Format_RGB32);
    QImage cut = tk::qt::WidgetOf(Form5->Image1)->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(cut.size(), QSize(161, 201));
    // The owl is 174 x 194 and the area 161 x 201: 13 columns are cut off at the right, and 7 rows
    // below the picture stay uncovered. The comparison covers the 161 x 194 part that both have.
    QCOMPARE(cut.copy(0, 0, 161, 194), owl.copy(0, 0, 161, 194));

    QImage stretched =
        tk::qt::WidgetOf(Form2->Image1)->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(stretched.size(), QSize(153, 177));
    for (QPoint corner : {QPoint(0, 0), QPoint(152, 0), QPoint(0, 176), QPoint(152, 176)}) {
      // Maps a point of the 153 x 177 area back to the owl with integer division. The corner (152,
      // 176) gives 172 and 192, not the owl's last pixel at (173, 193).
      QCOMPARE(stretched.pixel(corner), owl.pixel(corner.x() * 174 / 153, corner.y() * 194 / 177));
    }
  }

  // A control comes up in its own font however its window is first shown:
  // at start-up, started minimised, or later by the program.
  void controls_come_up_in_their_own_fonts_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("pixel_size");
    QTest::addColumn<bool>("bold");
    QTest::newRow("welcome window's surname box") << "welcome" << 16 << true;
    QTest::newRow("welcome window started minimised") << "welcome minimised" << 16 << true;
    QTest::newRow("test window's question area") << "test" << 19 << false;
    QTest::newRow("result window's Exit button") << "result" << 13 << true;
    QTest::newRow("information window's text area") << "information" << 11 << false;
  }
  void controls_come_up_in_their_own_fonts() {
    QFETCH(QString, window);
    QFETCH(int, pixel_size);
    QFETCH(bool, bold);
    Create();
    QWidget* control = nullptr;
    if (window == "welcome" || window == "welcome minimised") {
      // The other windows are shown below without Start(), which covers the case of a window first
      // shown by the program itself.
      app_->Start(window == "welcome" ? std::nullopt : std::optional<int>(tk::kShowMinimized));
      control = tk::qt::WidgetOf(Form2->Edit1);
    } else if (window == "test") {
      Form1->Show();
      control = tk::qt::WidgetOf(Form1->Memo1);
    } else if (window == "result") {
      Form5->Show();
      control = tk::qt::WidgetOf(Form5->BitBtn2);
    } else {
      Form4->Show();
      control = tk::qt::WidgetOf(Form4->Memo1);
    }
    // QFontInfo describes the font really used for drawing, while font() gives the one asked for,
    // so a substituted family is noticed.
    QFontInfo shown(control->font());
    QCOMPARE(shown.family(), QString("Liberation Sans"));
    QCOMPARE(shown.pixelSize(), pixel_size);
    QCOMPARE(shown.bold(), bold);
  }

  void information_window_keeps_its_text_while_hidden() {
    Create();
    app_->Start(std::nullopt);
    QVERIFY(!Form2->BitBtn4->Visible());
    QCOMPARE(Form4->Caption(), std::string("Form4"));
    // The button is hidden and cannot be clicked, so its handler is called directly.
    Form2->BitBtn4Click();
    QVERIFY(Form4->Visible());
    QVERIFY(tk::qt::WindowOf(Form4)->isMaximized());
    Form4->Memo1->Add("one");
    Form4->Memo1->Add("two");
    Form4->Close();
    QVERIFY(!Form4->Visible());
    Form2->BitBtn4Click();
    // The two lines survive only if closing keeps the window alive and showing it again does not
    // clear the text area.
    QCOMPARE(Form4->Memo1->Lines(), (std::vector<std::string>{"one", "two"}));
  }

 private:
};

// Supplies main() with a QApplication and runs the private slots as tests. The include after it is
// needed because a Q_OBJECT class declared in a .cpp file has its generated code compiled in here.
QTEST_MAIN(WindowsTest)
#include "windows_test.moc"
