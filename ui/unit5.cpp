#include "ui/unit5.h"

#include "files/cp1251.h"
#include "ui/look.h"

TForm5* Form5 = nullptr;

TForm5::TForm5()
    : TForm({.caption = "  Тест по информатике"_cp1251,
             .bounds = {-4, -4, 1032, 746},
             .color = ui::kPaleGreen,
             .font = ui::kWindowFont,
             .icon = ui::kWindowIcon}) {}
