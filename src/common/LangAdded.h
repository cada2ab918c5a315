#pragma once
// String-table entries of the messages this configurator shows beyond the original windows'
// texts (files it cannot use or write, the flasher wait and its outcome, the ping permission, the
// access tables' gap and overflow). They live in the free block 2800-2899 so that language files
// translate them like any other entry. Placeholders %1, %2, ... are filled with QString::arg.

namespace rv318 {

inline constexpr int Msg_Damaged_File = 2800;         // headline; the file and the place follow on a new line
inline constexpr int Msg_Settings_Not_Saved = 2801;   // %1 file, %2 reason
inline constexpr int Msg_Banks_Not_Written = 2802;    // %1 file, %2 reason
inline constexpr int Msg_Bin_Not_Created = 2803;      // %1 folder
inline constexpr int Msg_Please_Wait_Caption = 2804;
inline constexpr int Msg_Please_Wait = 2805;          // %1 program
inline constexpr int Msg_Ping_Permission = 2806;
inline constexpr int Msg_Access_Gap = 2807;           // %1 table, %2 row, %3 column, %4 2810 or 2811
inline constexpr int Msg_Access_Gap_Yes = 2808;       // %1 column
inline constexpr int Msg_Access_Gap_No = 2809;
inline constexpr int Msg_Access_Gap_One_Row = 2810;
inline constexpr int Msg_Access_Gap_Rows = 2811;      // %1 rows
inline constexpr int Msg_Access_Over_One_Row = 2812;  // %1 file, %2 rows kept, %3 table, %4 rows dropped
inline constexpr int Msg_Access_Over_Rows = 2813;     // as 2812
inline constexpr int Msg_Access_Not_Written = 2814;   // %1 file, %2 reason
inline constexpr int Msg_Checking_Update = 2815;      // the options window while it asks the server
inline constexpr int Msg_Firmware_Missing = 2816;     // %1 where the image is expected, %2 the "Firmware" box
inline constexpr int Msg_Access_Empty = 2817;         // question before an update with empty access tables
inline constexpr int Msg_Flasher_Not_Started = 2818;  // %1 program, %2 reason (2825-2827 or the system's)
inline constexpr int Msg_Flasher_Running = 2819;      // %1 program name, %2 seconds waited
inline constexpr int Msg_Flasher_Crashed = 2820;      // %1 program name
inline constexpr int Msg_Flasher_Failed = 2821;       // %1 program name, %2 exit status
inline constexpr int Msg_Flasher_Succeeded = 2822;    // %1 program name
inline constexpr int Msg_Flasher_Log = 2823;          // %1 log file; its last lines follow
inline constexpr int Msg_Wait_Elapsed = 2824;         // %1 time elapsed, %2 longest wait (m:ss)
inline constexpr int Msg_No_Such_Program = 2825;
inline constexpr int Msg_Program_Is_Folder = 2826;
inline constexpr int Msg_Program_Not_Executable = 2827;

// The DMX channel map of the access tables and its findings (2840-2869).
inline constexpr int Msg_Channel_Map = 2840;          // its button and caption
inline constexpr int Msg_Channel_Where = 2841;        // %1 table, %2 row
inline constexpr int Msg_Channel_Overlap = 2842;      // %1 2858 or 2859, %2 2843 or 2844
inline constexpr int Msg_Channel_Other_Row = 2843;    // %1 row
inline constexpr int Msg_Channel_Other_Rows = 2844;   // %1 rows
inline constexpr int Msg_Channel_Past_Count = 2845;   // %1 channel count, %2 2858 or 2859
inline constexpr int Msg_Channel_No_Position = 2846;  // %1 the Position as typed
inline constexpr int Msg_Channel_Save_Png = 2847;
inline constexpr int Msg_Channel_Print_Pdf = 2848;
inline constexpr int Msg_Channel_Close = 2849;
inline constexpr int Msg_Channel_No_Findings = 2850;
inline constexpr int Msg_Channel_Summary = 2851;      // %1 table, %2 rows, %3 channels used, %4 channel count
inline constexpr int Msg_Channel_Tip = 2852;          // %1 channel, %2 Position
inline constexpr int Msg_Channel_Tip_Free = 2853;
inline constexpr int Msg_Channel_Tip_Past = 2854;     // %1 channel count
inline constexpr int Msg_Channel_Tip_Row = 2855;      // %1 row, %2 object type, %3 instance, %4 Mnemonic
inline constexpr int Msg_Channel_Not_Written = 2856;  // %1 file, %2 reason
inline constexpr int Msg_Channel_Written = 2857;      // %1 file
inline constexpr int Msg_Channel_One = 2858;          // %1 channel
inline constexpr int Msg_Channel_Range = 2859;        // %1 first, %2 last channel
inline constexpr int Msg_Channel_Import_Findings = 2860; // the lines of 2841 follow
inline constexpr int Msg_Channel_More = 2861;         // %1 findings not listed

inline constexpr int First_Added_Entry = Msg_Damaged_File;
inline constexpr int Last_Added_Entry = Msg_Channel_More;

// Copy, paste, undo and redo in the table windows.
inline constexpr int Menu_Copy = 2870;
inline constexpr int Menu_Paste = 2871;
inline constexpr int Menu_Undo = 2872;
inline constexpr int Menu_Redo = 2873;
inline constexpr int Msg_Paste_Nothing = 2874;
inline constexpr int Msg_Paste_Not_Check_Box = 2875;  // %1 line, %2 text, %3 column
inline constexpr int Msg_Paste_Line_Cut = 2876;       // %1 last row
inline constexpr int Msg_Paste_Lines_Cut = 2877;      // %1 lines, %2 last row
inline constexpr int Msg_Paste_Cells_Cut = 2878;      // %1 cells, %2 last column
inline constexpr int First_Sheet_Entry = Menu_Copy;
inline constexpr int Last_Sheet_Entry = Msg_Paste_Cells_Cut;

} // namespace rv318
