#pragma once

#include "midi/FS_Common.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class TTreeNode;
class TTreeView;

class TComponent;
class TFS_MixTable;
class TTBCustomItem;
class cPiste;

// The mixer glue: fills the main window's mixer from the current score and acts on the mixer's
// events. The main window registers its mixer once created and unregisters it (nil) before freeing
// it; while none is registered, every routine here does nothing.
void SetMixerTable(TFS_MixTable* table);

// The fields of a mixer row that FillMixerRow refills.
constexpr int MixAllFields = mMixLine;
constexpr int MixTrackNameField = mNomPiste;

// Sets the mixer's track count and first shown track (the overview's first row while its vertical
// scroll bar is enabled, else track 1), refills every row unless it shows them all already, and
// selects the cursor's track.
void RefreshMixerTable();
// Highlights the cursor's track.
void SelectCurrentTrackInMixer();
// Shows the instrument names of the ports' patches again, after a port changed its patch.
void RefreshMixerPatchLists();
// Refills one row from the track and the score's channel table: every field (MixAllFields) or the
// field of a TMixList ordinal.
void FillMixerRow(cPiste* track, int which);
// Shows the columns from port to tremolo that the mixer's horizontal scroll position 0..10 leaves:
// each step hides one more of them, from the port on.
void UpdateMixerVisibleColumns(int position);
// Lets the mixer's horizontal scroll bar go only as far as hiding columns brings the last one into
// the mixer's width.
void FitMixerScrollRange();
// Keeps the mixer's panel at least wide enough for the name column.
void UpdateMixerPanelMargin();

// Acts on an action of the user in the mixer: writes the score's channel table or track flags,
// sends the change while the engine plays, and builds the port and channel menus before they show.
void HandleMixerEvent(int32_t NumPiste, TMixList Qui, TMixActionQuoi Quoi, int32_t Valeur);

// Creates the registered mixer's port, main-channel and effect-channel menus, owned by owner, whose
// choices move the track whose label was clicked.
void CreateMixerPopups(TComponent& owner);
// The items of those menus whose captions the language patch gives: the three menus' titles and
// the port menu's entry that opens the MIDI setup.
enum class TMixerMenuItem
{
    PopupMenu_Port_Titre,
    MainChannelSelection1,
    MainChannelSelection2,
    PortsConfiguration
};
// The item of the registered mixer's menus, or none while the menus do not exist.
TTBCustomItem* MixerMenuItem(TMixerMenuItem item);
// The choices of those menus, acting on the track whose label was clicked last.
void SetCurrentTrackPort(int port);
void SetCurrentTrackChannel(int channel);
void SetCurrentTrackEffectChannel(int channel);

// Who holds each MIDI channel of a port, from the last BuildChannelMenus, [1..16].
struct TChannelMenuState
{
    // The track whose port or channel label was clicked last.
    cPiste* PopupTrack = nullptr;
    // 0 free, 1 linked (another track's main channel), 2 reserved (another track's effect channel).
    std::array<uint8_t, 17> MainStatus{};
    std::array<std::string, 17> MainName;
    // The effect channel of the track whose main channel it is.
    std::array<int32_t, 17> LinkedEffectChannel{};
    // 0 free, 1 reserved by another track.
    std::array<uint8_t, 17> EffectStatus{};
    std::array<std::string, 17> EffectName;
};
const TChannelMenuState& ChannelMenuState();

// Marks each channel of the port as free, linked or reserved by the other tracks, and writes the
// captions, enabled states and checks of the two channel menus for the track.
void BuildChannelMenus(int port, cPiste* track);
// A track that joined another track's main channel takes its effect channel too.
void LinkEffectChannel(cPiste* track);

// A node of the instrument chooser's tree: an instrument (its program) or a group of them (-1).
struct TChooserNode
{
    std::string Text;
    int Program = -1;
    std::vector<TChooserNode> Children;
};
// The chooser's tree for the track: 128 drum kits on a drum track, the port's instrument lines on a
// port whose patch is not General MIDI, or those lines in the 16 General MIDI families.
std::vector<TChooserNode> ChooserNodes(const cPiste& track);

// Puts the nodes in the tree view, under parent (none for the top), and selects the instrument of the
// program, never a group; nothing is selected when no instrument has it.
void FillChooserTree(TTreeView& tree, TTreeNode* parent, const std::vector<TChooserNode>& nodes, int program);
