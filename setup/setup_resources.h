// Identifiers shared by the resource script and the program.
#pragma once

#define IDI_SETUP 105

#define IDC_FOLDER_EDIT 1002
#define IDC_AGREE 1003
#define IDC_DISAGREE 1004
#define IDC_LICENCE_EDIT 1005
#define IDC_COPY_PATH 1007
#define IDC_BROWSE 1011
