#include "midi/DlgMIDIImport.h"

#include "dialogs/uDialogueValide.h"
#include "midi/uCanauxMidi.h"
#include "midi/uMidi.h"
#include "midi/uMidiImportExport.h"
#include "midi/uMxMidiDef.h"
#include "midi/uTableMixage.h"
#include "platform/os/Codec1252.h"
#include "platform/os/Paths.h"
#include "platform/ui/Concat.h"
#include "render/uAffichage.h"
#include "render/uDessinOrchestreDroite.h"
#include "score/Variables.h"
#include "score/uFichierFST.h"
#include "score/uHourglass.h"
#include "score/uMainFormLink.h"
#include "score/uPartition.h"
#include "score/uUndoRedo.h"
#include "shell/ActionImages.h"
#include "shell/DlgMyMsg.h"
#include "shell/uConfig.h"
#include "shell/uTraduction.h"
#include "widgets/RzChkLst.h"

#include <algorithm>
#include <cmath>

namespace {

using A = TMainAction;

constexpr int HelpContextNumber = 33;
constexpr int MidiImportHelpTopic = 1043;
constexpr int ImportFormWidth = 500;
constexpr int FormHeight = 332;
// The preview hands the port its events in batches of this many; the notification window sends the
// next batch each time the port can take more.
constexpr int PreviewBatch = 250;
// What the score file stores of a title and of a track name, in bytes of its one-byte code page.
constexpr std::size_t MaxTitleBytes = 255;
constexpr std::size_t MaxTrackNameBytes = 40;
// The time signatures the score can hold: numerator and denominator both 1..32.
constexpr int MaxSignatureValue = 32;
constexpr int MaxSignatureExponent = 5;

// A meta event's text as the program keeps text: UTF-8 when the bytes are valid UTF-8, else the
// one-byte code page, cut to what the score file stores.
std::string MetaTextOf(const uint8_t* data, int length, std::size_t maxBytes)
{
    const std::string text = TextFileToUtf8(
        std::string_view(reinterpret_cast<const char*>(data), std::size_t(std::max(0, length))));
    return text.substr(0, Utf8PrefixLength(text, maxBytes));
}

// The beats per minute of a tempo event. Rounded, not truncated: 90 bpm is stored as 666,667
// microseconds, which truncating would read back as 89.
int TempoOf(const uint8_t* data)
{
    return BytesToTempo(data[0], data[1], data[2]);
}

// The file name as a title: no folder, no extension (".mid" or ".midi" alike), the first letter
// upper-cased.
std::string TitleFromFileName(const std::string& path)
{
    std::string title = ChangeFileExt(ExtractFileName(path), "");
    if (title.empty())
        return title;
    // Only a letter of the one-byte code page has a case the program knows.
    const std::size_t first = Utf8PrefixLength(title, 1);
    std::string letter = Utf8ToAnsi(title.substr(0, first));
    if (AnsiToUtf8(letter) != title.substr(0, first))
        return title;
    letter[0] = char(AnsiUpperByte(uint8_t(letter[0])));
    return AnsiToUtf8(letter) + title.substr(first);
}

// What a keyword of an item's name makes of a quick import's track.
struct TInstrumentKeyword
{
    std::vector<const char*> Words;
    bool Drum;
    int StringCount;
    std::vector<int> Tuning; // strings 1 on
    int FretCount;
    int Colour; // 0x00BBGGRR
};

enum TInstrumentRow
{
    irDrums,
    irBass,
    irBanjo
};

const TInstrumentKeyword InstrumentKeywords[] = {
    {{"DRUM", "PERCU", "BATT"}, true, 6, {0, 0, 0, 0, 0, 0, 0}, 87, 0xFF0000},
    {{"BASS"}, false, 4, {43, 38, 33, 28}, 24, 0x00FFFF},
    {{"BANJO"}, false, 5, {62, 59, 55, 50, 67}, 24, 0x0000FF},
};

// The General MIDI programs of the guitar family, nylon guitar to guitar harmonics, and of the bass
// family, acoustic bass to synth bass 2 (0-based).
constexpr int FirstGuitarProgram = 24;
constexpr int LastGuitarProgram = 31;
constexpr int FirstBassProgram = 32;
constexpr int LastBassProgram = 39;

// The words of a name that say guitar, in the languages the keywords above come from.
const char* const GuitarWords[] = {"GUIT", "GITAR"};

void ApplyInstrument(cPiste& track, const TInstrumentKeyword& keyword)
{
    track.Drum = keyword.Drum;
    track.StringCount = keyword.StringCount;
    std::copy(keyword.Tuning.begin(), keyword.Tuning.end(), track.Tuning.begin() + 1);
    track.FretCount = keyword.FretCount;
    track.Colour = keyword.Colour;
    if (keyword.Drum) {
        track.Channel = PercussionChannel;
        track.EffectChannel = PercussionChannel;
    }
    track.Port = 1;
    track.Capo = 0;
    track.Solo = 0;
    track.TwelveString = 0;
}

// The item's text as the keywords are looked for in it: cut as a track name is, upper-cased.
std::string KeywordText(const std::string& text)
{
    std::string upper = text.substr(0, Utf8PrefixLength(text, MaxTrackNameBytes));
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](char c) { return char(AnsiUpperByte(uint8_t(c))); });
    return upper;
}

template <class Words> bool HoldsAnyWord(const std::string& upper, const Words& words)
{
    return std::any_of(std::begin(words), std::end(words),
                       [&](const char* word) { return upper.find(word) != std::string::npos; });
}

// Applies every keyword found in the text, later ones overriding earlier ones; true when one was.
bool ApplyKeywords(cPiste& track, const std::string& text)
{
    const std::string upper = KeywordText(text);
    bool matched = false;
    for (const TInstrumentKeyword& keyword : InstrumentKeywords) {
        if (!HoldsAnyWord(upper, keyword.Words))
            continue;
        matched = true;
        ApplyInstrument(track, keyword);
    }
    return matched;
}

// Notes that sound on the General MIDI percussion channel alone are drums, whatever the item is
// called: notation programs name the instrument, not the track, and a guitar would lose every stroke
// below its lowest string.
bool PlaysDrumsOnly(const TMidiItemNotes& notes)
{
    for (int channel = 1; channel <= MidiChannelCount; ++channel) {
        if (notes.Channels[std::size_t(channel)] != (channel == PercussionChannel))
            return false;
    }
    return true;
}

// An item whose name set nothing up stays a guitar when its name or its program says guitar: notes
// below its lowest string, such as a drop tuning's, are left out and counted rather than the part
// made a bass. Otherwise a bass program, or notes mostly below the guitar's lowest string, make it a
// bass.
bool SuitsTheBass(const std::string& text, const TMidiItemNotes& notes, const cPiste& guitar, int transpose)
{
    const auto programIn = [&](int first, int last) {
        return notes.Program >= first && notes.Program <= last;
    };
    if (HoldsAnyWord(KeywordText(text), GuitarWords) || programIn(FirstGuitarProgram, LastGuitarProgram))
        return false;
    if (programIn(FirstBassProgram, LastBassProgram))
        return true;
    int total = 0;
    for (const int count : notes.KeyCounts)
        total += count;
    return 2 * NotesBelowTrack(notes, guitar, transpose) > total;
}

// A meta event as the file holds it: its absolute tick and its data, valid while the file is open.
struct TMetaEvent
{
    int32_t Tick;
    const uint8_t* Data;
    int Length;

    bool operator==(const TMetaEvent& other) const
    {
        return Tick == other.Tick && std::equal(Data, Data + Length, other.Data, other.Data + other.Length);
    }
};

// The meta events of the type from every track of the open file, in time order, at one time in
// track order: files keep the tempo map in the first track as a rule, but some keep it in the track
// of the music. An event repeated by another track at its time counts once.
std::vector<TMetaEvent> MetaEventsOfEveryTrack(int32_t file, int trackCount, uint8_t type)
{
    std::vector<TMetaEvent> events;
    for (int t = 0; t < trackCount; ++t) {
        TMetaEvent e{};
        while ((e.Tick = ReadMetaEvent(file, t, type, &e.Data, &e.Length)) >= 0)
            events.push_back(e);
    }
    std::stable_sort(events.begin(), events.end(),
                     [](const TMetaEvent& a, const TMetaEvent& b) { return a.Tick < b.Tick; });
    events.erase(std::unique(events.begin(), events.end()), events.end());
    return events;
}

void PutCursor(cPartition& score, int trackNumber)
{
    score.SetCursorTrack(trackNumber);
    score.SetCursorBar(1);
    score.SetCursorBeat(1);
    score.SetCursorString(1);
}

constexpr int PictureButtonSize = 24;
constexpr int PictureSize = 16;

// A button that shows a picture only; its text is the hint.
TSpeedButton* PictureButton(TWinControl* parent, int left, int top, const char* hint)
{
    auto* button = AddControl<TSpeedButton>(parent, "", left, top, PictureButtonSize, PictureButtonSize);
    button->SetHint(hint);
    return button;
}

// A label whose text wraps at its width, growing downwards.
TLabel* WrappedLabel(TWinControl* parent, const char* caption, int left, int top, int width)
{
    auto* label = AddControl<TLabel>(parent, "", left, top, width, 13);
    label->SetWordWrap(true);
    label->SetCaption(caption);
    return label;
}

// A heading or a step's text beside its button: the kit's label without a border or a frame; a
// step's text wraps and stands in the middle of the button's height.
TRzLabel* KitLabel(TWinControl* parent, const char* caption, int left, int top, int width, int height)
{
    auto* label = AddControl<TRzLabel>(parent, "", left, top, width, height);
    label->SetAutoSize(false);
    label->SetBevelWidth(0);
    label->SetFrameSides(sdNoSides);
    label->SetCaption(caption);
    return label;
}

TRzLabel* StepLabel(TWinControl* parent, const char* caption, int left, int top)
{
    TRzLabel* label = KitLabel(parent, caption, left, top, 226, PictureButtonSize);
    label->SetLayout(tlCenter);
    label->SetWordWrap(true);
    return label;
}

// The picture of the list's check-all and uncheck-all buttons: a check box, checked or empty, as
// the list shows its items.
void DrawCheckBoxPicture(TBitmap& picture, bool checked)
{
    TCanvas& canvas = picture.Canvas();
    canvas.Brush().SetColor(ColorToRGB(clBtnFace));
    picture.SetSize(PictureSize, PictureSize);
    canvas.Brush().SetColor(clWhite);
    canvas.Pen().SetColor(clBlack);
    canvas.Rectangle(2, 2, 14, 14);
    if (checked) {
        canvas.Pen().SetWidth(2);
        canvas.Polyline({{4, 8}, {7, 11}, {12, 4}});
    }
}

// The choices of a rounding grid, half to sixteenth, each a radio button with the note's picture
// after it; a click on the picture checks the choice.
void PlaceGridChoices(TGroupBox* group, std::array<TRadioButton**, 4> choices,
                      std::array<TImage**, 4> pictures)
{
    static constexpr const char* Notes[] = {"Duree_Note_Blanche", "Duree_Note_Noire", "Duree_Note_Croche",
                                            "Duree_Note_DCroche"};
    for (std::size_t i = 0; i < choices.size(); ++i) {
        const int left = 10 + int(i) * 52;
        TRadioButton* choice = *choices[i] = AddControl<TRadioButton>(group, "", left, 18, 17, 17);
        TImage* picture = *pictures[i] =
            AddControl<TImage>(group, "", left + 19, 18, PictureSize, PictureSize);
        LoadActionPicture(picture->Picture(), Notes[i]);
        picture->OnClick = [choice](TObject*) { choice->SetChecked(true); };
    }
}

} // namespace

TFMIDIImport::TFMIDIImport(TComponent* AOwner)
    : TForm(AOwner), Label_Pistes(AddControl<TLabel>(this, "Tracks:", 8, 8, 220, 13)),
      ListePistes(new TRzCheckList(this)), BT_CheckAll(PictureButton(this, 8, 212, "Select all tracks")),
      BT_UnCkeckAll(PictureButton(this, 34, 212, "Unselect all tracks")),
      BT_Play(PictureButton(this, 68, 212, "Play the selected tracks")),
      BT_Stop(PictureButton(this, 94, 212, "Stop")),
      BT_Ouvrir(PictureButton(this, 204, 212, "Open another file...")),
      Group_NotePositionRound(AddControl<TGroupBox>(this, " Chord Position Round ", 8, 242, 220, 42)),
      Group_NoteDurationRound(AddControl<TGroupBox>(this, " Note Duration Round ", 8, 288, 220, 42)),
      CB_OptionsTranspose(AddControl<TCheckBox>(this, "Transpose to the lower octave", 236, 8, 256, 17)),
      RzLabel_QuickImp(KitLabel(this, "Quick import", 236, 30, 256, 13)),
      RzLabel_QuickImpDetail(WrappedLabel(this, "A new score, one track per selected item.", 236, 46, 256)),
      CB_TwoChannels(AddControl<TCheckBox>(this, "Use 2 channels per track", 236, 100, 180, 17)),
      VT_QuickImport(AddControl<TButton>(this, "Import!", 420, 96, 72, 25)),
      RzLabel_StepImp(KitLabel(this, "Step by step", 236, 128, 256, 13)),
      RzLabel_StepImpDetail(WrappedLabel(this, "Into the current score.", 236, 144, 256)),
      RzLabel_Step1(StepLabel(this, "1. Import Title and Time Signature Changes.", 266, 180)),
      BT_TimeSignatureMap(PictureButton(this, 236, 180, "Import Title and Time Signature Changes.")),
      RzLabel_Step2(StepLabel(this, "2. Add a track...", 266, 214)),
      BT_AddTrack(PictureButton(this, 236, 214, "Add a track...")),
      RzLabel_Step3(StepLabel(this, "3. Import the Selected Track(s) on the Current Track ...", 266, 248)),
      BT_Import(PictureButton(this, 236, 248, "Import the Selected Track(s) on the Current Track ...")),
      BT_Reduce(AddControl<TButton>(this, "", 300, 300, 80, 25)),
      BT_Close(AddControl<TButton>(this, "&Close", 388, 300, 76, 25)),
      BT_Aide(MakeHelpButton(this, 472, 304, HelpContextNumber, MidiImportHelpTopic)),
      Panel_Hide(AddControl<TPanel>(this, "", 0, 0, 100, 30)),
      BT_Expand(AddControl<TButton>(Panel_Hide, "", 4, 3, 92, 24)), TempoList(std::make_unique<cBasePile>())
{
    ShapeDialog(this, captionText.c_str(), ImportFormWidth, FormHeight);
    SetBorderStyle(bsToolWindow);
    SetFormStyle(fsStayOnTop);
    ListePistes->SetParent(this);
    ListePistes->SetBounds(8, 24, 220, 184);
    ListePistes->SetItemHeight(15);
    ListePistes->SetToggleOnItemClick(true);
    PlaceGridChoices(Group_NotePositionRound, {&CQuantizeP2, &CQuantizeP4, &CQuantizeP8, &CQuantizeP16},
                     {&Image5, &Image3, &Image2, &Image1});
    PlaceGridChoices(Group_NoteDurationRound, {&CQuantizeD2, &CQuantizeD4, &CQuantizeD8, &CQuantizeD16},
                     {&Image12, &Image11, &Image10, &Image9});
    CQuantizeP8->SetChecked(true);
    CQuantizeD8->SetChecked(true);
    DrawCheckBoxPicture(BT_CheckAll->Glyph(), true);
    DrawCheckBoxPicture(BT_UnCkeckAll->Glyph(), false);
    for (const auto& [button, action] : {std::pair{BT_Play, "Lecture_JouerPosEC"},
                                         {BT_Stop, "Lecture_Stop"},
                                         {BT_Ouvrir, "Fichier_Ouvrir"},
                                         {BT_TimeSignatureMap, "Mesure_Signature"},
                                         {BT_AddTrack, "Track_Insert"},
                                         {BT_Import, "Edition_Coller"}})
        LoadActionPicture(button->Glyph(), action);
    SetButtonText(BT_Reduce, "Hide Window");
    SetButtonText(BT_Expand, "Show Window");
    Panel_Hide->SetVisible(false);

    BT_CheckAll->OnClick = [this](TObject*) { BT_CheckAllClick(); };
    BT_UnCkeckAll->OnClick = [this](TObject*) { BT_UnCkeckAllClick(); };
    BT_Play->OnClick = [this](TObject*) { BT_PlayClick(); };
    BT_Stop->OnClick = [this](TObject*) { BT_StopClick(); };
    BT_Ouvrir->OnClick = [this](TObject*) { BT_OuvrirClick(); };
    BT_TimeSignatureMap->OnClick = [this](TObject*) { BT_TimeSignatureMapClick(); };
    BT_AddTrack->OnClick = [this](TObject*) { BT_AddTrackClick(); };
    BT_Import->OnClick = [this](TObject*) { BT_ImportClick(); };
    VT_QuickImport->OnClick = [this](TObject*) { VT_QuickImportClick(); };
    BT_Reduce->OnClick = [this](TObject*) { BT_ReduceClick(); };
    BT_Expand->OnClick = [this](TObject*) { BT_ExpandClick(); };
    BT_Close->SetCancel(true);
    BT_Close->OnClick = [this](TObject*) { Close(); };
    OnClose = [this](TObject*, TCloseAction& action) {
        BT_StopClick();
        if (MIDIImport == this)
            MIDIImport = nullptr;
        action = caFree;
    };
    TranslateCaptions();
}

TFMIDIImport::~TFMIDIImport()
{
    CloseFile();
    if (MIDIImport == this)
        MIDIImport = nullptr;
}

void TFMIDIImport::TranslateCaptions()
{
    TranslateDialogButtons(nullptr, nullptr, BT_Aide);
    const PatchSection shared("DLG_000");
    const PatchSection own("DLG300_IMPM_000");
    if (!shared.Found() || !own.Found())
        return;
    BT_Close->SetCaption(shared.Item(7));
    captionText = own.Item(1);
    SetCaption(captionText);
    Label_Pistes->SetCaption(own.Item(2));
    Group_NotePositionRound->SetCaption(Concat(" ", own.Item(3), " "));
    Group_NoteDurationRound->SetCaption(Concat(" ", own.Item(4), " "));
    CB_OptionsTranspose->SetCaption(own.Item(5));
    RzLabel_QuickImp->SetCaption(own.Item(6));
    RzLabel_QuickImpDetail->SetCaption(own.Item(7) + " " + own.Item(8));
    CB_TwoChannels->SetCaption(own.Item(9));
    VT_QuickImport->SetCaption(own.Item(10));
    RzLabel_StepImp->SetCaption(own.Item(11));
    RzLabel_StepImpDetail->SetCaption(own.Item(12));
    RzLabel_Step1->SetCaption(own.Item(13));
    RzLabel_Step2->SetCaption(own.Item(14));
    RzLabel_Step3->SetCaption(own.Item(15));
    SetButtonText(BT_Expand, own.Item(18));
    SetButtonText(BT_Reduce, own.Item(19));
    formatErrorText = own.Item(20);
    nothingCheckedText = own.Item(21);
    BT_CheckAll->SetHint(own.Item(22));
    BT_UnCkeckAll->SetHint(own.Item(23));
    BT_Play->SetHint(own.Item(24));
    BT_Stop->SetHint(own.Item(25));
    BT_Ouvrir->SetHint(own.Item(26) + "...");
    AddAccelerators({BT_Close, VT_QuickImport});
}

bool TFMIDIImport::OpenFile()
{
    int format = -1;
    int tracks = 0;
    FileHandle = OpenSMF(FilePath, &format, 'r', &tracks);
    Format = format;
    if (FileHandle == 0)
        return false;
    TrackCount = tracks;
    Resolution = uint16_t(GetSMFResolution(FileHandle));
    return true;
}

void TFMIDIImport::CloseFile()
{
    if (FileHandle != 0)
        CloseSMF(FileHandle);
    FileHandle = 0;
}

void TFMIDIImport::ReportUnreadable() const
{
    // The window may have read another file since the user last looked at its caption: say which.
    if (Format >= 0 && Format != 0 && Format != 1)
        ShowErrorMessage(ReplaceFirst(formatErrorText, "%s", std::to_string(Format)) + "\n" + FilePath);
    else
        ShowErrorMessage(TranslateAboutFile("Fichier-MIDINonReconnu", FilePath));
}

bool TFMIDIImport::LoadTrackList()
{
    ListePistes->Items().Clear();
    ItemChannels.fill(0);
    if (!OpenFile()) {
        ReportUnreadable();
        return false;
    }
    if (Format == 1) {
        // The first track usually holds the tempo map alone; one that plays notes is offered too.
        FirstListedTrack = TrackCount == 1 || FirstTrackPlays() ? 0 : 1;
        for (int t = FirstListedTrack; t < TrackCount; ++t) {
            const uint8_t* data = nullptr;
            int length = -1;
            ReadMetaEvent(FileHandle, t, MetaText, &data, &length);
            // A track without a name is called as a new track of the score would be.
            const std::string name = length > 0 ? MetaTextOf(data, length, MaxTrackNameBytes) : std::string();
            const int number = t - FirstListedTrack + 1;
            ListePistes->SetItemChecked(
                ListePistes->Items().Add(name.empty() ? NumberedName("Gene-Piste", std::to_string(number))
                                                      : name),
                true);
        }
    } else {
        TrackCount = 0;
        std::array<bool, 17> seen{};
        TMidiEvent event;
        while (ReadSMF(FileHandle, 0, &event, 1) != 0) {
            if ((event.Status & 0xF0) != 0x90)
                continue;
            const int channel = (event.Status & 0x0F) + 1;
            if (!seen[std::size_t(channel)]) {
                ++TrackCount;
                ListePistes->SetItemChecked(
                    ListePistes->Items().Add(NumberedName("Gene-Piste", std::to_string(channel))), true);
                ItemChannels[std::size_t(TrackCount)] = channel;
            }
            seen[std::size_t(channel)] = true;
        }
    }
    CloseFile();
    return true;
}

bool TFMIDIImport::FirstTrackPlays() const
{
    RewindSMF(FileHandle);
    TMidiEvent event;
    while (ReadSMF(FileHandle, 0, &event, 1) != 0) {
        if ((event.Status & 0xF0) == 0x90 && event.Data2 != 0)
            return true;
    }
    return false;
}

TMidiImportSource TFMIDIImport::Source() const
{
    TMidiImportSource source{FileHandle, Format, Resolution, FirstListedTrack, {}};
    for (int i = 0; i < ListePistes->GetItemCount(); ++i)
        source.Items.push_back(
            {ListePistes->Items(i), ListePistes->ItemChecked(i), ItemChannels[std::size_t(i + 1)]});
    return source;
}

TMidiImportGrids TFMIDIImport::Grids() const
{
    const auto grid = [](const std::array<TRadioButton*, 4>& choices) {
        int ticks = 240;
        for (const TRadioButton* choice : choices) {
            if (choice->Checked())
                return ticks;
            ticks /= 2;
        }
        return 60;
    };
    return {grid({CQuantizeP2, CQuantizeP4, CQuantizeP8, CQuantizeP16}),
            grid({CQuantizeD2, CQuantizeD4, CQuantizeD8, CQuantizeD16}), CB_OptionsTranspose->Checked()};
}

int TFMIDIImport::ConvertToTrack(int checkedCount, int item, TMidiImportReport& report)
{
    return ConvertMidiToTrack(Source(), checkedCount, item, Grids(), report);
}

void TFMIDIImport::SetAllChecked(bool checked)
{
    for (int i = 0; i < ListePistes->GetItemCount(); ++i)
        ListePistes->SetItemChecked(i, checked);
}

void TFMIDIImport::BT_CheckAllClick()
{
    SetAllChecked(true);
}

void TFMIDIImport::BT_UnCkeckAllClick()
{
    SetAllChecked(false);
}

int TFMIDIImport::CheckedCount() const
{
    int count = 0;
    for (int i = 0; i < ListePistes->GetItemCount(); ++i)
        count += ListePistes->ItemChecked(i);
    return count;
}

bool TFMIDIImport::SomethingChecked() const
{
    if (CheckedCount() > 0)
        return true;
    ShowErrorMessage(nothingCheckedText);
    return false;
}

void TFMIDIImport::BT_PlayClick()
{
    if (!SomethingChecked())
        return;
    if (!OpenFile()) {
        ReportUnreadable();
        return;
    }
    cPile& queue = *Midi->Piles[1];
    queue.Clear();
    Midi->PreparePlayback(CurrentScore, false);
    Midi->FilePreview = 1;
    const uint8_t* data = nullptr;
    int length = -1;
    if (ReadMetaEvent(FileHandle, 0, MetaTempo, &data, &length) >= 0)
        SetTempo(Midi->Clock, uint32_t(RoundEven(60000000.0 / TempoOf(data))));
    for (int i = 0; i < ListePistes->GetItemCount(); ++i) {
        RewindSMF(FileHandle);
        if (!ListePistes->ItemChecked(i))
            continue;
        cBasePile* list = queue.AddTrackList(CurrentScore->CursorCell->Track);
        const int fileTrack = Format == 1 ? FirstListedTrack + i : 0;
        const int channel = ItemChannels[std::size_t(i + 1)];
        double time = 0;
        TMidiEvent event;
        while (ReadSMF(FileHandle, fileTrack, &event, 1) != 0) {
            time += event.Delta * double(MidiTicksPerQuarter) / Resolution;
            if (Format == 0 && (event.Status & 0x0F) + 1 != channel)
                continue;
            list->AddEvent(event.Status, event.Data1, event.Data2, event.Data3, time);
        }
    }
    CloseFile();
    for (int channel = 1; channel <= MidiChannelCount; ++channel) {
        const TMidiEvent reverb{0, ChannelStatus(0xB0, channel), LevelControllers[mlReverb], 0, 0};
        PutMidiOut(queue.Handle, &reverb);
    }
    queue.MergeTrackQueues(nullptr);
    StartSync(Midi->Clock);
    queue.Output.LastTickSent = 0;
    queue.SendEvents(PreviewBatch);
    Midi->Playing = 0;
}

void TFMIDIImport::BT_StopClick()
{
    if (Midi)
        Midi->StopPlayback();
}

void TFMIDIImport::BT_OuvrirClick()
{
    if (!OpenDialog_MIDI)
        return;
    OpenDialog_MIDI->InitialDir = ChooserFolder();
    if (!OpenDialog_MIDI->Execute())
        return;
    FilePath = OpenDialog_MIDI->FileName;
    LoadTrackList();
    SetCaption(captionText + " - " + FilePath);
}

void TFMIDIImport::ImportTitle()
{
    const uint8_t* data = nullptr;
    int length = -1;
    ReadMetaEvent(FileHandle, 0, MetaText, &data, &length);
    if (length == -1)
        return;
    cInformations& info = *CurrentScore->Informations;
    info.Title = MetaTextOf(data, length, MaxTitleBytes);
    if (info.Title.empty())
        info.Title = TitleFromFileName(FilePath);
    info.UpdateStatusCaption();
}

void TFMIDIImport::ImportTempos()
{
    TempoList = std::make_unique<cBasePile>();
    bool first = true;
    for (const TMetaEvent& tempo : MetaEventsOfEveryTrack(FileHandle, TrackCount, MetaTempo)) {
        const int32_t tick = tempo.Tick;
        const int bpm = TempoOf(tempo.Data);
        if (first) {
            CurrentScore->Tempo = bpm;
            MainFormLink.SetActionCaption(A::Tempo_Tempo, std::to_string(bpm));
            first = false;
            continue;
        }
        uint8_t b1 = 0, b2 = 0, b3 = 0;
        TempoToBytes(bpm, b1, b2, b3);
        TempoList->AddEvent(0, b1, b2, b3, tick * double(MidiTicksPerQuarter) / Resolution);
    }
}

bool TFMIDIImport::ImportTimeSignatures()
{
    cPartition& score = *CurrentScore;
    cMesure* bar = score.FirstBar;
    double reached = 0;
    const auto takeSignature = [](cMesure& target, int numerator, int denominator) {
        target.Numerator = uint8_t(numerator);
        target.Denominator = uint8_t(denominator);
        target.ComputeLength();
    };
    bool withinLimit = true;
    for (const auto& [tick, data, length] :
         MetaEventsOfEveryTrack(FileHandle, TrackCount, MetaTimeSignature)) {
        if (!withinLimit)
            break;
        // A signature the score cannot hold, a numerator of 0 above all, is left out: it could
        // never be reached by whole bars.
        if (length < 2 || data[0] < 1 || data[0] > MaxSignatureValue || data[1] > MaxSignatureExponent)
            continue;
        const double time = tick * double(MidiTicksPerQuarter) / Resolution;
        while (reached < time) {
            if (!bar->Next) {
                cMesure* added = score.InsertBarAfter(bar);
                if (!added) {
                    withinLimit = false;
                    break;
                }
                score.InitBarHeader(added);
            }
            reached += RoundEven(bar->Length);
            bar = bar->Next;
            takeSignature(*bar, bar->Previous->Numerator, bar->Previous->Denominator);
        }
        if (withinLimit)
            takeSignature(*bar, data[0], 1 << data[1]);
    }
    for (cMesure* later = bar->Next; later; later = later->Next)
        takeSignature(*later, later->Previous->Numerator, later->Previous->Denominator);
    return withinLimit;
}

void TFMIDIImport::RefreshViews()
{
    cPartition& score = *CurrentScore;
    if (Affichage) {
        Affichage->RelayoutTrack(score.CursorCell->Track);
        Affichage->RedrawAll = 1;
    }
    score.Refresh();
    RefreshMixerTable();
    SelectCurrentTrackInMixer();
    RefreshOverview(nullptr, 0, true);
    MainFormLink.Repaint(TMainPaintBox::PaintBox_Orchestre_Droite_Entete);
}

void TFMIDIImport::ImportTimeMap(TMidiImportReport& report)
{
    ImportTitle();
    ImportTempos();
    report.BarLimit = !ImportTimeSignatures() || report.BarLimit;
    RefreshViews();
}

void TFMIDIImport::BT_TimeSignatureMapClick()
{
    const THourglass busy;
    MainFormLink.ExecuteAction(A::Lecture_Stop);
    if (!OpenFile()) {
        ReportUnreadable();
        return;
    }
    TMidiImportReport report;
    ImportTimeMap(report);
    CloseFile();
    ShowImportReport(report);
}

void TFMIDIImport::BT_AddTrackClick()
{
    CurrentScore->InsertTrack();
}

void TFMIDIImport::BT_ImportClick()
{
    const int checked = CheckedCount();
    if (!SomethingChecked())
        return;
    {
        const THourglass busy;
        MainFormLink.ExecuteAction(A::Lecture_Stop);
        if (!OpenFile()) {
            ReportUnreadable();
            return;
        }
        cPartition& score = *CurrentScore;
        score.NoDraw = 1;
        TMidiImportReport report;
        ConvertToTrack(checked, 0, report);
        AttachTempoChanges(score, *TempoList);
        CloseFile();
        score.NoDraw = 0;
        RefreshViews();
        score.SetModified(false);
        ShowImportReport(report);
    }
    BT_UnCkeckAllClick();
}

void TFMIDIImport::ChooseChannels(cPiste& track)
{
    const cPartition& score = *CurrentScore;
    const int channel = score.FindFreeChannel(1);
    if (channel != -1) {
        track.Channel = channel;
        const int effect = CB_TwoChannels->Checked() ? score.FindFreeChannelExcept(channel, 1) : channel;
        track.EffectChannel = effect == -1 ? channel : effect;
        return;
    }
    const cPiste* source = score.CursorCell->Track;
    if (source->Channel == PercussionChannel) {
        for (const cPiste* other = score.LastTrack(); other; other = other->Previous) {
            if (!other->Drum && other->Channel != PercussionChannel) {
                source = other;
                break;
            }
        }
    }
    track.Channel = source->Channel;
    track.EffectChannel = source->EffectChannel;
}

cPiste* TFMIDIImport::PrepareQuickTrack(int made, int item)
{
    cPartition& score = *CurrentScore;
    cPiste* track = made == 1 ? score.CursorCell->Track : score.InsertTrackAfter(score.CursorCell->Track);
    if (!track)
        return nullptr;
    const TMidiItemNotes notes = SurveyItemNotes(Source(), item);
    bool keep = ApplyKeywords(*track, ListePistes->Items(item - 1));
    if (PlaysDrumsOnly(notes)) {
        ApplyInstrument(*track, InstrumentKeywords[irDrums]);
        keep = true;
    }
    score.InitTrack(track, keep);
    if (!keep && SuitsTheBass(ListePistes->Items(item - 1), notes, *track, Transposition(Grids())))
        ApplyInstrument(*track, InstrumentKeywords[irBass]);
    if (!track->Drum)
        ChooseChannels(*track);
    return track;
}

void TFMIDIImport::VT_QuickImportClick()
{
    const int checked = CheckedCount();
    if (!SomethingChecked())
        return;
    MainFormLink.ExecuteAction(A::Lecture_Stop);
    // The current score goes only for a file that can be read: one damaged since it was listed is
    // said before anything changes. The file, read whole when it opens, then serves every step of
    // the import: reading a long file takes a good part of the import's time.
    if (!OpenFile()) {
        ReportUnreadable();
        return;
    }
    if (!ConfirmSaveChanges()) {
        CloseFile();
        return;
    }
    delete CurrentScore;
    CurrentScore = new cPartition;
    cPartition& score = *CurrentScore;
    score.NewScore();
    Midi->RebuildMarkerMenus();
    score.UpdateTitle();
    score.CursorChanged();
    const THourglass busy;
    TMidiImportReport report;
    ImportTimeMap(report);
    int made = 0;
    for (int item = 1; item <= ListePistes->GetItemCount(); ++item) {
        if (!ListePistes->ItemChecked(item - 1))
            continue;
        ++made;
        cPiste* track = PrepareQuickTrack(made, item);
        if (!track) {
            ShowErrorMessage(Translate("Gene-MaxPistes") + " " + std::to_string(MaxTracks));
            break;
        }
        PutCursor(score, track->Number);
        if (ConvertToTrack(checked, item, report) == 0) {
            // The first track stays for the next item; a later empty one goes again.
            if (made > 1) {
                PutCursor(score, score.TrackCount - 1);
                score.DeleteTrack(track);
            }
            --made;
        }
    }
    CloseFile();
    AttachTempoChanges(score, *TempoList);
    PutCursor(score, 1);
    if (Affichage)
        Affichage->SetTrackPanelHeight(false);
    RefreshViews();
    score.SetModified(false);
    // Undo leads back through the imported score only, as after opening a file.
    UndoRedo->Restart();
    ShowImportReport(report);
}

void TFMIDIImport::BT_ReduceClick()
{
    SetBounds(Left(), Top(), Panel_Hide->Width(), Panel_Hide->Height());
    Panel_Hide->SetVisible(true);
}

void TFMIDIImport::BT_ExpandClick()
{
    // Two pixels more each way than at creation, as the window has always come back.
    SetBounds(Left(), Top(), ImportFormWidth + 2, FormHeight + 2);
    Panel_Hide->SetVisible(false);
}

void RunMidiImport(TOpenDialog& openDialog)
{
    if (MIDIImport)
        return;
    MIDIImport = new TFMIDIImport(Application);
    MIDIImport->OpenDialog_MIDI = &openDialog;
    openDialog.InitialDir = ChooserFolder();
    openDialog.FileName.clear();
    if (!openDialog.Execute()) {
        delete MIDIImport;
        return;
    }
    MIDIImport->FilePath = openDialog.FileName;
    if (!MIDIImport->LoadTrackList()) {
        delete MIDIImport;
        return;
    }
    MIDIImport->SetCaption(Translate("Fichier-ImportMIDI") + " - " + MIDIImport->FilePath);
    MIDIImport->Show();
}
