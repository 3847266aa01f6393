// A form of page controls for the designer's tests, with and without windows.
#pragma once

namespace workbench_test {

// Two buttons at the same place on two pages, a button the program hides, pages inside a page, and
// the pages of a container the program lacks (placeholders without bounds).
inline constexpr const char* PagesForm = R"(object PagesForm: TForm
  Width = 420
  Height = 320
  object Pages: TPageControl
    Left = 8
    Top = 8
    Width = 300
    Height = 200
    ActivePage = First
    object First: TTabSheet
      Caption = 'First'
      object FirstButton: TButton
        Left = 16
        Top = 16
        Width = 75
        Height = 25
      end
      object HiddenButton: TButton
        Left = 16
        Top = 80
        Width = 75
        Height = 25
        Visible = False
      end
    end
    object Second: TTabSheet
      Caption = 'Second'
      object SecondButton: TButton
        Left = 16
        Top = 16
        Width = 75
        Height = 25
      end
      object Inner: TPageControl
        Left = 120
        Top = 40
        Width = 150
        Height = 100
        ActivePage = InnerA
        object InnerA: TTabSheet
        end
        object InnerB: TTabSheet
          object DeepButton: TButton
            Left = 8
            Top = 8
            Width = 75
            Height = 25
          end
        end
      end
    end
  end
  object Book: TSomeonesNotebook
    Left = 8
    Top = 220
    Width = 200
    Height = 60
    object PageOne: TSomeonesPage
    end
    object PageTwo: TSomeonesPage
    end
  end
end
)";

} // namespace workbench_test
