#pragma once

// The kit's combo boxes: a base that chooses entries by typed text and by the wheel and may draw a
// flat frame, a chooser of colours and a box drawn flat with a line under it.

#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "widgets/RzCommon.h"

#include <array>
#include <string>
#include <vector>

// A drop-down list whose entries the user can choose by typing their beginning: the letters typed
// within 1.5 s of each other make the text searched for. In a box with an edit, typed text is
// completed to the first entry it begins, the completed rest selected so that typing goes on over
// it. The wheel steps through the entries of the closed box. With FrameVisible it draws the kit's
// frame instead of the desktop's edge.
class TRzCustomComboBox : public TComboBox, public TRzFrameControllerClient, protected TRzFrameSettings
{
public:
    static constexpr int SearchTimeout = 1500;

    explicit TRzCustomComboBox(TComponent* AOwner);

    bool BeepOnInvalidKey() const { return beepOnInvalidKey; }
    void SetBeepOnInvalidKey(bool value) { beepOnInvalidKey = value; }
    // The colour the frame and the line combo's edge are erased with, the box's own until
    // ParentColor takes its parent's.
    TColor Color() const { return color; }
    void SetColor(TColor value)
    {
        StoreParentColor(false);
        Change(color, value);
    }
    void SetParentColor(bool value);
    void SetParent(TWinControl* AParent) override;
    bool FrameVisible() const { return frameVisible; }
    virtual void SetFrameVisible(bool value) { Change(frameVisible, value); }
    TFrameStyle FrameStyle() const { return frameStyle; }
    void SetFrameStyle(TFrameStyle value) { Change(frameStyle, value); }
    TColor FrameColor() const { return frameColor; }
    void SetFrameColor(TColor value) { Change(frameColor, value); }
    TSides FrameSides() const { return frameSides; }
    void SetFrameSides(TSides value) { Change(frameSides, value); }
    // The drop-down button is drawn flat while the box has neither the focus nor the mouse.
    bool FlatButtons() const { return flatButtons; }
    void SetFlatButtons(bool value) { Change(flatButtons, value); }
    // The frame follows the focus and the mouse: FrameFocusStyle while the box has either,
    // FrameFlatStyle otherwise. Turning it on shows the frame on all four sides.
    bool FrameFlat() const { return frameFlat; }
    void SetFrameFlat(bool value);
    TFrameStyle FrameFlatStyle() const { return frameFlatStyle; }
    void SetFrameFlatStyle(TFrameStyle value) { Change(frameFlatStyle, value); }
    TFrameStyle FrameFocusStyle() const { return frameFocusStyle; }
    void SetFrameFocusStyle(TFrameStyle value) { Change(frameFocusStyle, value); }
    // The width of the open list in pixels; it is never narrower than the box. 0: the box's width.
    int DropDownWidth() const { return dropDownWidth; }
    void SetDropDownWidth(int value);

    // Enter in the closed box moves the focus on, as Tab does.
    bool TabOnEnter() const { return tabOnEnter; }
    void SetTabOnEnter(bool value) { tabOnEnter = value; }
    // Whether the edit takes text that begins no entry; without, such keys are refused.
    bool FreeTextAllowed() const { return freeTextAllowed; }
    void SetFreeTextAllowed(bool value) { freeTextAllowed = value; }

    // The text typed so far.
    const std::string& SearchText() const { return searchText; }
    // Forgets the typed text when it runs out; tests tick it themselves.
    TTimer& SearchTimer() { return searchTimer; }

    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;
    // The typed text was completed to an entry.
    TNotifyEvent OnMatch;
    // The focus left a box whose edit holds text that is no entry.
    TNotifyEvent OnTextNotInList;

protected:
    bool CharTyped(char Key) override;
    bool EditCharTyped(char Key) override;
    void KeyWentDown(WORD Key) override;
    bool EditKeyWentDown(WORD Key, TShiftState Shift) override;
    void EditKeyTaken() override;
    void EditTextChanged() override;
    void FocusLost() override;
    bool WheelTurned(bool Down) override;
    void PaintOver(TCanvas& Canvas) override;
    void DefaultHandler(TMessage& Message) override;
    void Notification(TComponent* AComponent) override;

    // A typed key that matches no entry.
    virtual void RejectKey();
    // Chooses the first entry that begins with text, whatever the case, and keeps text as the
    // search text; rejects the key when none does.
    virtual void SelectMatch(const std::string& text);
    // Chooses the first entry that begins with text, shows it in the edit with the part after text
    // selected, keeps text as the search text and fires OnMatch; false when no entry begins with
    // text.
    virtual bool CompleteText(const std::string& text);
    // The first entry beginning with text, whatever the case; -1 for none.
    virtual int FindItemPrefix(const std::string& text) const;
    // Chooses entry index as the user does: OnClick and OnChange follow.
    void ChooseItem(int index);

    template <class T> void Change(T& field, T value)
    {
        if (StoreChanged(field, value))
            Invalidate();
    }

private:
    // The focus or the mouse came or went.
    void UpdateFrameHot();
    // Enter in the closed box with TabOnEnter: true when it was turned into a Tab.
    bool EnterMovesOn(char Key);
    // What was typed in the edit: its text before the completed rest, when that is selected.
    std::string TypedText() const;
    bool EditBackspace();
    bool EditPrintable(char Key);
    // Shows entry index in the edit with the part after text selected, text the search text.
    void ShowCompleted(int index, const std::string& text);

    bool beepOnInvalidKey = true;
    bool tabOnEnter = false;
    bool freeTextAllowed = true;
    TColor color = clWindow;
    int dropDownWidth = 0;
    bool flatButtons = true;
    bool mouseOver = false;
    std::string searchText;
    // The key going down pastes or cuts: what the edit then holds is completed.
    bool pasting = false;
    TTimer searchTimer{nullptr};
};

class TRzColorComboBox;

// The texts of a colour box's entries: the default and custom entries, the 16 basic colours and the
// 25 system colours, each in the order of the entries. A text changed while it serves a box
// changes that box's entry.
class TRzColorNames
{
public:
    static constexpr int BasicCount = 16;
    static constexpr int SystemCount = 25;

    TRzColorNames();
    TRzColorNames(const TRzColorNames& other) : TRzColorNames() { *this = other; }

    const std::string& Default() const { return defaultName; }
    void SetDefault(const std::string& value);
    const std::string& Custom() const { return customName; }
    void SetCustom(const std::string& value);
    // Basic colour k: 0 Black, 1 Maroon, 2 Green, 3 Olive, 4 Navy, 5 Purple, 6 Teal, 7 Gray,
    // 8 Silver, 9 Red, 10 Lime, 11 Yellow, 12 Blue, 13 Fuchsia, 14 Aqua, 15 White.
    const std::string& Basic(int k) const { return basic.at(static_cast<size_t>(k)); }
    void SetBasic(int k, const std::string& value);
    // System colour k, the desktop's colour of index k.
    const std::string& System(int k) const { return system.at(static_cast<size_t>(k)); }
    void SetSystem(int k, const std::string& value);

    // Copies the texts, not the box served.
    TRzColorNames& operator=(const TRzColorNames& other);

private:
    friend class TRzColorComboBox;

    void Rename(std::string& name, const std::string& value, int item);

    TRzColorComboBox* combo = nullptr;
    std::string defaultName;
    std::string customName;
    std::array<std::string, BasicCount> basic;
    std::array<std::string, SystemCount> system;
};

// A drop-down list of colours, each entry a swatch and, with ShowColorNames, its name: a default
// colour, the 16 basic colours, the 25 system colours and a custom colour that the colour chooser
// sets when the user chooses its entry in the list.
class TRzColorComboBox : public TRzCustomComboBox
{
public:
    explicit TRzColorComboBox(TComponent* AOwner);

    // DefaultColor while nothing is chosen.
    TColor SelectedColor() const;
    // Chooses the first entry of that colour; a colour without one becomes the custom colour and
    // its entry is chosen, or nothing is chosen when there is no custom entry. OnChange follows.
    void SetSelectedColor(TColor value);

    TColor DefaultColor() const { return defaultColor; }
    void SetDefaultColor(TColor value);
    TColor CustomColor() const { return customColor; }
    void SetCustomColor(TColor value);
    bool ShowColorNames() const { return showColorNames; }
    void SetShowColorNames(bool value) { Change(showColorNames, value); }
    bool ShowDefaultColor() const { return showDefaultColor; }
    void SetShowDefaultColor(bool value) { Rebuild(showDefaultColor, value); }
    bool ShowSysColors() const { return showSysColors; }
    void SetShowSysColors(bool value) { Rebuild(showSysColors, value); }
    bool ShowCustomColor() const { return showCustomColor; }
    void SetShowCustomColor(bool value) { Rebuild(showCustomColor, value); }

    // The colour chooser's custom colours as "name=value" lines; each value is kept as six
    // hexadecimal digits of a 24-bit colour.
    const std::vector<std::string>& CustomColors() const { return customColors; }
    void SetCustomColors(const std::vector<std::string>& value);

    const TRzColorNames& ColorNames() const { return colorNames; }
    TRzColorNames& ColorNames() { return colorNames; }
    void SetColorNames(const TRzColorNames& value) { colorNames = value; }

    // The colour of an entry.
    TColor ItemColor(int index) const { return colors.at(static_cast<size_t>(index)); }

protected:
    void ListChosen() override;

private:
    friend class TRzColorNames;

    template <class T> void Rebuild(T& field, T value)
    {
        if (StoreChanged(field, value))
            RebuildItems();
    }
    // Fills the list from the flags, the names and the default and custom colours, keeping the
    // chosen entry's place.
    void RebuildItems();
    // The entry of the first basic colour, of the first system colour.
    int BasicBase() const { return showDefaultColor ? 1 : 0; }
    int SystemBase() const { return BasicBase() + TRzColorNames::BasicCount; }
    bool IsCustomItem(int index) const { return showCustomColor && index == ItemCount() - 1; }
    void DrawColorItem(int index, TRect rect, TOwnerDrawState state);
    void NormalizeCustomColors();

    TColor defaultColor = clBlack;
    TColor customColor = clBlack;
    bool showColorNames = true;
    bool showDefaultColor = true;
    bool showSysColors = true;
    bool showCustomColor = true;
    std::vector<std::string> customColors;
    TRzColorNames colorNames;
    std::vector<TColor> colors;
};

// A drop-down list drawn flat on its parent's colour, with one of the line styles under it.
class TRzLineComboBox : public TRzCustomComboBox
{
public:
    explicit TRzLineComboBox(TComponent* AOwner);

    TColor LineColor() const { return lineColor; }
    void SetLineColor(TColor value) { Change(lineColor, value); }
    TLineStyle LineStyle() const { return lineStyle; }
    void SetLineStyle(TLineStyle value) { Change(lineStyle, value); }

protected:
    void PaintOver(TCanvas& Canvas) override;

private:
    TColor lineColor = clBlack;
    TLineStyle lineStyle = lsFlat;
};
