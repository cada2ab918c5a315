#pragma once
// String-table entries that code uses outside the windows' Set_Lang, by name; the comment is each
// entry's built-in English text. Set_Lang routines and the column tables keep plain indices beside
// the control they label; the row operations (TextGrid.h), the access checks (AccessChecks.h) and
// the DMX check (DmxDefaultsFile.h) name their entries in their own headers.

namespace rv318::lang_entry {

// Main window
inline constexpr int No_Configuration_Opened = 9;       // "None Configuration Opened "
inline constexpr int Use_Step_1 = 10;                   // "Use Step1 to open or create new configuration"
inline constexpr int Opened_Configuration = 11;         // "Opened Configuration of the Converter : "
inline constexpr int Project_Not_Valid = 18;            // "Error! Project not Valid"
inline constexpr int New_Version_Available = 19;        // "New Version Available. Click Here for more Details"
inline constexpr int Banks_Error = 44;                  // "Error with banks created!"

// New configuration
inline constexpr int Name_Not_Valid = 105;              // "Error! Name project is not valid"
inline constexpr int Name_Exists = 106;                 // "Error! Name project is not valid because directory already exists"
inline constexpr int Name_Empty = 107;                  // "Error! Name Project is not valid"

// Communication window
inline constexpr int BACnet_Caption = 406;              // " BACnet "
inline constexpr int Ethernet_Update_Caption = 444;     // " Ethernet Update "
inline constexpr int Discard_Changes = 443;             // "Do you want to exit without saving changes?"
inline constexpr int IP1_Range = 425;                   // "Error BACnet!! IP Address 1 must be between 0 and 255"
inline constexpr int IP2_Range = 426;                   // "Error BACnet!! IP Address 2 must be between 0 and 255"
inline constexpr int IP3_Range = 427;                   // "Error BACnet!! IP Address 3 must be between 0 and 255"
inline constexpr int IP4_Range = 428;                   // "Error BACnet!! IP Address 4 must be between 0 and 255"
inline constexpr int SM1_Range = 429;                   // "Error BACnet!! SUBNET Mask 1 must be between 0 and 255"
inline constexpr int SM2_Range = 430;                   // "Error BACnet!! SUBNET Mask 2 must be between 0 and 255"
inline constexpr int SM3_Range = 431;                   // "Error BACnet!! SUBNET Mask 3 must be between 0 and 255"
inline constexpr int SM4_Range = 432;                   // "Error BACnet!! SUBNET Mask 4 must be between 0 and 255"
inline constexpr int GAT1_Range = 433;                  // "Error BACnet!! GATEWAY IP 1 must be between 0 and 255"
inline constexpr int GAT2_Range = 434;                  // "Error BACnet!! GATEWAY IP 2 must be between 0 and 255"
inline constexpr int GAT3_Range = 435;                  // "Error BACnet!! GATEWAY IP 3 must be between 0 and 255"
inline constexpr int GAT4_Range = 436;                  // "Error BACnet!! GATEWAY IP 4 must be between 0 and 255"
inline constexpr int Port_Range = 437;                  // "Error BACnet!! PORT must be between 0 and 65535 and different from 10000"
inline constexpr int IP_Dev_Instance_Range = 438;       // "Error BACnet!! Device Instance must be between 0 and 4194303"
inline constexpr int MAC_Address_Range = 439;           // "Error BACnet!! MAC Address must be between 0 and 127"
inline constexpr int Max_Master_Range = 440;            // "Error BACnet!! Max Master must be between 1 and 127"
inline constexpr int Max_Info_Frames_Range = 441;       // "Error BACnet!! Max Info Frames must be between 1 and 100"
inline constexpr int Ser_Dev_Instance_Range = 557;      // "Error BACnet!! Device Instance must be between 0 and 4194303"
inline constexpr int TimeOut_Polling_Range = 576;       // "Error BACnet!! TimeOut Polling must be between 0 and 1000000000 ms"
inline constexpr int DMX_Channels_Range = 584;          // "Error DMX!! Channel Number must be between 24 and 512"

// BACnet access window
inline constexpr int Delete_Row_Question = 636;         // "Are you sure to delete the Row number "
inline constexpr int Master_Type_Missing = 657;         // "Select the BACnet Type in the \"Set Communication\" section"

// EDE import window
inline constexpr int Only_Read_Line = 713;              // "Error line "
inline constexpr int Only_Read_Detail = 714;            // "!! The Variable is only in read"
inline constexpr int EDE_IP_Not_Correct = 716;          // "Error!! IP Address is not correct"
inline constexpr int EDE_Slave_ID_Range = 717;          // "Error!! Slave ID must be between 0 and 254"

// Update window
inline constexpr int Device_Address_Label = 2301;       // "Insert the IP Address of "
inline constexpr int Device_Found = 2312;               // "Device Found!"
inline constexpr int Device_Not_Found = 2313;           // "Device Not Found!"
inline constexpr int Address_Not_Valid = 2314;          // "Error!!! Check the Ip Address"
inline constexpr int Device_Must_Answer = 2315;         // "Device not found in network"

} // namespace rv318::lang_entry
