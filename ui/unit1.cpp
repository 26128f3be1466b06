#include "ui/unit1.h"

#include "files/cp1251.h"
#include "ui/look.h"

TForm1* Form1 = nullptr;

TForm1::TForm1()
    : TForm({.caption = "Тест по информатике."_cp1251,
             .bounds = {-4, -4, 1032, 746},
             .color = ui::kPaleGreen,
             .font = ui::kWindowFont,
             .icon = ui::kWindowIcon}) {}
