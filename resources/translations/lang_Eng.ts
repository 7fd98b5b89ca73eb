<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
    <context>
        <name>AlarmRecordForm</name>
        <message>
            <source>Latest Alarm</source>
            <translation>Latest Alarm</translation>
        </message>
        <message>
            <source>History</source>
            <translation>History</translation>
        </message>
    </context>
    <context>
        <name>AlarmViewWidget</name>
        <message>
            <source>Alarm-triggered Live View</source>
            <translation>Alarm-triggered Live View</translation>
        </message>
        <message>
            <source>Exit Full Screen</source>
            <translation>Exit Full Screen</translation>
        </message>
        <message>
            <source>Full Screen</source>
            <translation>Full Screen</translation>
        </message>
        <message>
            <source>Alarm Records</source>
            <translation>Alarm Records</translation>
        </message>
    </context>
    <context>
        <name>AuxiliaryTitleForm</name>
        <message>
            <source>%1 Video Management Software</source>
            <translation>%1 Video Management Software</translation>
        </message>
    </context>
    <context>
        <name>BroadcastDlg</name>
        <message>
            <source>Voice Broadcast List</source>
            <translation>Voice Broadcast List</translation>
        </message>
        <message>
            <source>OK</source>
            <translation>OK</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Cancel</translation>
        </message>
        <message>
            <source>Two-way audio in progress. Do you want to start voice broadcast?</source>
            <translation>Two-way audio in progress. Do you want to start voice broadcast?</translation>
        </message>
    </context>
    <context>
        <name>CAnySplitCfgDly</name>
        <message>
            <source>Custom Layout</source>
            <translation>Custom Layout</translation>
        </message>
        <message>
            <source>Name</source>
            <translation>Name</translation>
        </message>
        <message>
            <source>1 to 16 characters</source>
            <translation>1 to 16 characters</translation>
        </message>
        <message>
            <source>Layout</source>
            <translation>Layout</translation>
        </message>
        <message>
            <source>1 to 8</source>
            <translation>1 to 8</translation>
        </message>
        <message>
            <source>Join</source>
            <translation>Join</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Cancel</translation>
        </message>
        <message>
            <source>OK</source>
            <translation>OK</translation>
        </message>
        <message>
            <source>Save</source>
            <translation>Save</translation>
        </message>
        <message>
            <source>Saved successfully.</source>
            <translation>Saved successfully.</translation>
        </message>
        <message>
            <source>The layout was saved, but the live view settings could not be written.</source>
            <translation>The layout was saved, but the live view settings could not be written.</translation>
        </message>
    </context>
    <context>
        <name>ExitDialog</name>
        <message>
            <source>Info</source>
            <translation>Info</translation>
        </message>
        <message>
            <source>The software has been running.</source>
            <translation>The software has been running.</translation>
        </message>
        <message>
            <source>OK</source>
            <translation>OK</translation>
        </message>
    </context>
    <context>
        <name>FileTreeViewEx</name>
        <message>
            <source>Download</source>
            <translation>Download</translation>
        </message>
    </context>
    <context>
        <name>FileTreeViewHeader</name>
        <message>
            <source>Start Time</source>
            <translation>Start Time</translation>
        </message>
        <message>
            <source>Duration</source>
            <translation>Duration</translation>
        </message>
        <message>
            <source>Recording Type</source>
            <translation>Recording Type</translation>
        </message>
    </context>
    <context>
        <name>Form</name>
        <message>
            <source>Form</source>
            <translation>Form</translation>
        </message>
    </context>
    <context>
        <name>Frame</name>
        <message>
            <source>You do not have permission for this operation.</source>
            <translation>You do not have permission for this operation.</translation>
        </message>
        <message>
            <source>Do you want to exit?</source>
            <translation>Do you want to exit?</translation>
        </message>
    </context>
    <context>
        <name>FramePop</name>
        <message>
            <source>Display Triggered Live View</source>
            <translation>Display Triggered Live View</translation>
        </message>
        <message>
            <source>No new alarms.</source>
            <translation>No new alarms.</translation>
        </message>
        <message>
            <source>No messages.</source>
            <translation>No messages.</translation>
        </message>
        <message>
            <source>Latest Alarm</source>
            <translation>Latest Alarm</translation>
        </message>
        <message>
            <source>Info</source>
            <translation>Info</translation>
        </message>
    </context>
    <context>
        <name>FrameStatue</name>
        <message>
            <source>Latest Alarm</source>
            <translation>Latest Alarm</translation>
        </message>
        <message>
            <source>Info</source>
            <translation>Info</translation>
        </message>
        <message>
            <source>Task Management</source>
            <translation>Task Management</translation>
        </message>
        <message>
            <source>Current User</source>
            <translation>Current User</translation>
        </message>
    </context>
    <context>
        <name>FrameTitle</name>
        <message>
            <source>System Menu</source>
            <translation>System Menu</translation>
        </message>
        <message>
            <source>Lock</source>
            <translation>Lock</translation>
        </message>
        <message>
            <source>Switch User</source>
            <translation>Switch User</translation>
        </message>
        <message>
            <source>User Manual</source>
            <translation>User Manual</translation>
        </message>
        <message>
            <source>%1 Video Management Software</source>
            <translation>%1 Video Management Software</translation>
        </message>
        <message>
            <source>Exit</source>
            <translation>Exit</translation>
        </message>
        <message>
            <source>About %1</source>
            <translation>About %1</translation>
        </message>
        <message>
            <source>Language</source>
            <translation>Language</translation>
        </message>
        <message>
            <source>You do not have permission for this operation.</source>
            <translation>You do not have permission for this operation.</translation>
        </message>
        <message>
            <source>You have changed the system language. The new language will take effect after your next login.</source>
            <translation>You have changed the system language. The new language will take effect after your next login.</translation>
        </message>
    </context>
    <context>
        <name>GroupInfo</name>
        <message>
            <source>Group Info</source>
            <translation>Group Info</translation>
        </message>
        <message>
            <source>Name:</source>
            <translation>Name:</translation>
        </message>
        <message>
            <source>Add</source>
            <translation>Add</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Cancel</translation>
        </message>
        <message>
            <source>OK</source>
            <translation>OK</translation>
        </message>
        <message>
            <source>The name cannot be empty.</source>
            <translation>The name cannot be empty.</translation>
        </message>
    </context>
    <context>
        <name>GroupPanel</name>
        <message>
            <source>Time Sync</source>
            <translation>Time Sync</translation>
        </message>
        <message>
            <source>Sequence Display</source>
            <translation>Sequence Display</translation>
        </message>
        <message>
            <source>Sequence Display in Single Window</source>
            <translation>Sequence Display in Single Window</translation>
        </message>
        <message>
            <source>Sequence Display in Multiple Window</source>
            <translation>Sequence Display in Multiple Window</translation>
        </message>
        <message>
            <source>Sequence Display on Video Wall</source>
            <translation>Sequence Display on Video Wall</translation>
        </message>
        <message>
            <source>Configuration</source>
            <translation>Configuration</translation>
        </message>
        <message>
            <source>Main Stream</source>
            <translation>Main Stream</translation>
        </message>
        <message>
            <source>Sub Stream</source>
            <translation>Sub Stream</translation>
        </message>
        <message>
            <source>Third Stream</source>
            <translation>Third Stream</translation>
        </message>
        <message>
            <source>Playback</source>
            <translation>Playback</translation>
        </message>
        <message>
            <source>Rename</source>
            <translation>Rename</translation>
        </message>
        <message>
            <source>Menu</source>
            <translation>Menu</translation>
        </message>
        <message>
            <source>Download</source>
            <translation>Download</translation>
        </message>
        <message>
            <source>Camera Info</source>
            <translation>Camera Info</translation>
        </message>
        <message>
            <source>Auto</source>
            <translation>Auto</translation>
        </message>
        <message>
            <source>Default Group</source>
            <translation>Default Group</translation>
        </message>
    </context>
    <context>
        <name>HomeBtn</name>
        <message>
            <source>No Rights</source>
            <translation>No Rights</translation>
        </message>
        <message>
            <source>Control Panel</source>
            <translation>Control Panel</translation>
        </message>
        <message>
            <source>Live View</source>
            <translation>Live View</translation>
        </message>
        <message>
            <source>Playback</source>
            <translation>Playback</translation>
        </message>
        <message>
            <source>E-map</source>
            <translation>E-map</translation>
        </message>
        <message>
            <source>Device Management</source>
            <translation>Device Management</translation>
        </message>
        <message>
            <source>Alarm Configuration</source>
            <translation>Alarm Configuration</translation>
        </message>
        <message>
            <source>User Management</source>
            <translation>User Management</translation>
        </message>
        <message>
            <source>Operation Log</source>
            <translation>Operation Log</translation>
        </message>
        <message>
            <source>Alarm Records</source>
            <translation>Alarm Records</translation>
        </message>
        <message>
            <source>System Configuration</source>
            <translation>System Configuration</translation>
        </message>
        <message>
            <source>View live video and manage live view.</source>
            <translation>View live video and manage live view.</translation>
        </message>
        <message>
            <source>Search for and play back recordings.</source>
            <translation>Search for and play back recordings.</translation>
        </message>
        <message>
            <source>Add, edit and delete e-maps.</source>
            <translation>Add, edit and delete e-maps.</translation>
        </message>
        <message>
            <source>Add, edit, delete and configure devices.</source>
            <translation>Add, edit, delete and configure devices.</translation>
        </message>
        <message>
            <source>Configure arming schedules and triggered actions.</source>
            <translation>Configure arming schedules and triggered actions.</translation>
        </message>
        <message>
            <source>Add, edit, delete and configure PC client user rights.</source>
            <translation>Add, edit, delete and configure PC client user rights.</translation>
        </message>
        <message>
            <source>View and export user operation logs.</source>
            <translation>View and export user operation logs.</translation>
        </message>
        <message>
            <source>View real-time alarms when any exception occurs.</source>
            <translation>View real-time alarms when any exception occurs.</translation>
        </message>
        <message>
            <source>Configure PC client system parameters.</source>
            <translation>Configure PC client system parameters.</translation>
        </message>
        <message>
            <source>Live View(%1)</source>
            <translation>Live View(%1)</translation>
        </message>
    </context>
    <context>
        <name>LiveAddPreset</name>
        <message>
            <source>Add Preset</source>
            <translation>Add Preset</translation>
        </message>
        <message>
            <source>Number</source>
            <translation>Number</translation>
        </message>
        <message>
            <source>Name</source>
            <translation>Name</translation>
        </message>
        <message>
            <source>OK</source>
            <translation>OK</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Cancel</translation>
        </message>
        <message>
            <source>Preset number ranges from 1 to 255.</source>
            <translation>Preset number ranges from 1 to 255.</translation>
        </message>
        <message>
            <source>Please input a preset name.</source>
            <translation>Please input a preset name.</translation>
        </message>
        <message>
            <source>The preset name already exists. Please try again.</source>
            <translation>The preset name already exists. Please try again.</translation>
        </message>
    </context>
    <context>
        <name>LiveForm</name>
        <message>
            <source>View</source>
            <translation>View</translation>
        </message>
        <message>
            <source>Camera</source>
            <translation>Camera</translation>
        </message>
        <message>
            <source>Failed to trigger alarm recording storage of %1(%2).</source>
            <translation>Failed to trigger alarm recording storage of %1(%2).</translation>
        </message>
        <message>
            <source>Failed to go to the alarm-triggered preset of %1(%2).</source>
            <translation>Failed to go to the alarm-triggered preset of %1(%2).</translation>
        </message>
        <message>
            <source>Failed to trigger alarm output of %1(%2).</source>
            <translation>Failed to trigger alarm output of %1(%2).</translation>
        </message>
        <message>
            <source>Recording succeeded (%1).</source>
            <translation>Recording succeeded (%1).</translation>
        </message>
        <message>
            <source>Two-way audio stopped.</source>
            <translation>Two-way audio stopped.</translation>
        </message>
        <message>
            <source>Voice broadcast stopped.</source>
            <translation>Voice broadcast stopped.</translation>
        </message>
        <message>
            <source>Failed to save the view.</source>
            <translation>Failed to save the view.</translation>
        </message>
        <message>
            <source>View saved successfully.</source>
            <translation>View saved successfully.</translation>
        </message>
        <message>
            <source>Edit View Name</source>
            <translation>Edit View Name</translation>
        </message>
        <message>
            <source>_copy</source>
            <translation>_copy</translation>
        </message>
        <message>
            <source>Add View</source>
            <translation>Add View</translation>
        </message>
        <message>
            <source>View added successfully.</source>
            <translation>View added successfully.</translation>
        </message>
        <message>
            <source>Empty group.</source>
            <translation>Empty group.</translation>
        </message>
    </context>
    <context>
        <name>LivePatrolPlan</name>
        <message>
            <source>The patrol plan has not been started. Do you want to start it now?</source>
            <translation>The patrol plan has not been started. Do you want to start it now?</translation>
        </message>
        <message>
            <source>Configuration succeeded</source>
            <translation>Configuration succeeded</translation>
        </message>
    </context>
    <context>
        <name>LivePatrolRoute</name>
        <message>
            <source>Patrol Route Info</source>
            <translation>Patrol Route Info</translation>
        </message>
        <message>
            <source>Route Number</source>
            <translation>Route Number</translation>
        </message>
        <message>
            <source>Route Name</source>
            <translation>Route Name</translation>
        </message>
        <message>
            <source>Add</source>
            <translation>Add</translation>
        </message>
        <message>
            <source>Delete</source>
            <translation>Delete</translation>
        </message>
        <message>
            <source>Set Top</source>
            <translation>Set Top</translation>
        </message>
        <message>
            <source>Up</source>
            <translation>Up</translation>
        </message>
        <message>
            <source>Down</source>
            <translation>Down</translation>
        </message>
        <message>
            <source>Set Bottom</source>
            <translation>Set Bottom</translation>
        </message>
        <message>
            <source>OK</source>
            <translation>OK</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Cancel</translation>
        </message>
        <message>
            <source>Action</source>
            <translation>Action</translation>
        </message>
        <message>
            <source>Speed</source>
            <translation>Speed</translation>
        </message>
        <message>
            <source>Keep Rotating</source>
            <translation>Keep Rotating</translation>
        </message>
        <message>
            <source>Duration(ms)</source>
            <translation>Duration(ms)</translation>
        </message>
        <message>
            <source>Preset</source>
            <translation>Preset</translation>
        </message>
        <message>
            <source>Pause(ms)</source>
            <translation>Pause(ms)</translation>
        </message>
        <message>
            <source>Please select a row.</source>
            <translation>Please select a row.</translation>
        </message>
        <message>
            <source>Please input a route name.</source>
            <translation>Please input a route name.</translation>
        </message>
        <message>
            <source>The list cannot be empty.</source>
            <translation>The list cannot be empty.</translation>
        </message>
        <message>
            <source>The route name already exists. Please try again.</source>
            <translation>The route name already exists. Please try again.</translation>
        </message>
        <message>
            <source>The preset cannot be empty.</source>
            <translation>The preset cannot be empty.</translation>
        </message>
    </context>
    <context>
        <name>LivePatrolRouteDlg</name>
        <message>
            <source>Patrol Route Info</source>
            <translation>Patrol Route Info</translation>
        </message>
        <message>
            <source>Route Number</source>
            <translation>Route Number</translation>
        </message>
        <message>
            <source>Route Name</source>
            <translation>Route Name</translation>
        </message>
        <message>
            <source>OK</source>
            <translation>OK</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Cancel</translation>
        </message>
        <message>
            <source>Please input the patrol route name.</source>
            <translation>Please input the patrol route name.</translation>
        </message>
    </context>
    <context>
        <name>LivePlayCtrl</name>
        <message>
            <source>Layout</source>
            <translation>Layout</translation>
        </message>
        <message>
            <source>Custom Layout</source>
            <translation>Custom Layout</translation>
        </message>
        <message>
            <source>Save View</source>
            <translation>Save View</translation>
        </message>
        <message>
            <source>Save View As</source>
            <translation>Save View As</translation>
        </message>
        <message>
            <source>Close All Windows</source>
            <translation>Close All Windows</translation>
        </message>
        <message>
            <source>Pause</source>
            <translation>Pause</translation>
        </message>
        <message>
            <source>Resume</source>
            <translation>Resume</translation>
        </message>
        <message>
            <source>Previous</source>
            <translation>Previous</translation>
        </message>
        <message>
            <source>Next</source>
            <translation>Next</translation>
        </message>
        <message>
            <source>Sequence Display Interval</source>
            <translation>Sequence Display Interval</translation>
        </message>
        <message>
            <source>Turn Audio Off</source>
            <translation>Turn Audio Off</translation>
        </message>
        <message>
            <source>Turn Audio On</source>
            <translation>Turn Audio On</translation>
        </message>
        <message>
            <source>Full Screen</source>
            <translation>Full Screen</translation>
        </message>
        <message>
            <source>Exit Full Screen</source>
            <translation>Exit Full Screen</translation>
        </message>
    </context>
    <context>
        <name>LiveSequenceInterval</name>
        <message>
            <source>Sequence Display Interval(s)</source>
            <translation>Sequence Display Interval(s)</translation>
        </message>
    </context>
    <context>
        <name>LiveSetHome</name>
        <message>
            <source>Home Position</source>
            <translation>Home Position</translation>
        </message>
        <message>
            <source>Set Home Position</source>
            <translation>Set Home Position</translation>
        </message>
        <message>
            <source>Preset</source>
            <translation>Preset</translation>
        </message>
        <message>
            <source>Return to Home After(s)</source>
            <translation>Return to Home After(s)</translation>
        </message>
        <message>
            <source>[60-3600]</source>
            <translation>[60-3600]</translation>
        </message>
        <message>
            <source>OK</source>
            <translation>OK</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Cancel</translation>
        </message>
    </context>
    <context>
        <name>LoginDlg</name>
        <message>
            <source>Username</source>
            <translation>Username</translation>
        </message>
        <message>
            <source>Password</source>
            <translation>Password</translation>
        </message>
        <message>
            <source>Save Password</source>
            <translation>Save Password</translation>
        </message>
        <message>
            <source>Login</source>
            <translation>Login</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Cancel</translation>
        </message>
        <message>
            <source>Incorrect username or password.</source>
            <translation>Incorrect username or password.</translation>
        </message>
    </context>
    <context>
        <name>MainWindow</name>
        <message>
            <source>MainWindow</source>
            <translation>MainWindow</translation>
        </message>
    </context>
    <context>
        <name>ModuleBtn</name>
        <message>
            <source>No Rights</source>
            <translation>No Rights</translation>
        </message>
    </context>
    <context>
        <name>MyMessagBox</name>
        <message>
            <source>Info</source>
            <translation>Info</translation>
        </message>
        <message>
            <source>OK</source>
            <translation>OK</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Cancel</translation>
        </message>
        <message>
            <source>Yes</source>
            <translation>Yes</translation>
        </message>
        <message>
            <source>No</source>
            <translation>No</translation>
        </message>
    </context>
    <context>
        <name>PlayBackForm</name>
        <message>
            <source>Device</source>
            <translation>Device</translation>
        </message>
        <message>
            <source>Local</source>
            <translation>Local</translation>
        </message>
        <message>
            <source>View</source>
            <translation>View</translation>
        </message>
        <message>
            <source>Camera</source>
            <translation>Camera</translation>
        </message>
        <message>
            <source>Query Time</source>
            <translation>Query Time</translation>
        </message>
        <message>
            <source>Recording Type</source>
            <translation>Recording Type</translation>
        </message>
        <message>
            <source>Start Time</source>
            <translation>Start Time</translation>
        </message>
        <message>
            <source>yyyy/M/d H:mm:ss</source>
            <translation>yyyy/M/d H:mm:ss</translation>
        </message>
        <message>
            <source>End Time</source>
            <translation>End Time</translation>
        </message>
        <message>
            <source>Recording</source>
            <translation>Recording</translation>
        </message>
        <message>
            <source>Picture</source>
            <translation>Picture</translation>
        </message>
        <message>
            <source>Query</source>
            <translation>Query</translation>
        </message>
        <message>
            <source>All</source>
            <translation>All</translation>
        </message>
        <message>
            <source>General</source>
            <translation>General</translation>
        </message>
        <message>
            <source>Alarm</source>
            <translation>Alarm</translation>
        </message>
        <message>
            <source>Up to %1 video channels are allowed at a time.</source>
            <translation>Up to %1 video channels are allowed at a time.</translation>
        </message>
        <message>
            <source>No recording in the current window.</source>
            <translation>No recording in the current window.</translation>
        </message>
        <message>
            <source>No recording after the time.</source>
            <translation>No recording after the time.</translation>
        </message>
        <message>
            <source>You do not have permission for this operation.</source>
            <translation>You do not have permission for this operation.</translation>
        </message>
        <message>
            <source>You do not have permission to play recordings of camera(%1).</source>
            <translation>You do not have permission to play recordings of camera(%1).</translation>
        </message>
        <message>
            <source>The start time should be earlier than the end time.</source>
            <translation>The start time should be earlier than the end time.</translation>
        </message>
    </context>
    <context>
        <name>PlayBackSnapModelEx</name>
        <message>
            <source>Name</source>
            <translation>Name</translation>
        </message>
        <message>
            <source>File Name</source>
            <translation>File Name</translation>
        </message>
        <message>
            <source>Time</source>
            <translation>Time</translation>
        </message>
        <message>
            <source>File Size(KB)</source>
            <translation>File Size(KB)</translation>
        </message>
    </context>
    <context>
        <name>PlayBackTimelineForm</name>
        <message>
            <source>Window</source>
            <translation>Window</translation>
        </message>
        <message>
            <source>No recording after the time.</source>
            <translation>No recording after the time.</translation>
        </message>
        <message>
            <source>Please select a record.</source>
            <translation>Please select a record.</translation>
        </message>
    </context>
    <context>
        <name>PlaybackPlayctrl</name>
        <message>
            <source>Timeline</source>
            <translation>Timeline</translation>
        </message>
        <message>
            <source>File</source>
            <translation>File</translation>
        </message>
        <message>
            <source>Playback</source>
            <translation>Playback</translation>
        </message>
        <message>
            <source>Pause</source>
            <translation>Pause</translation>
        </message>
        <message>
            <source>Close All Windows</source>
            <translation>Close All Windows</translation>
        </message>
        <message>
            <source>Speed</source>
            <translation>Speed</translation>
        </message>
        <message>
            <source>Play</source>
            <translation>Play</translation>
        </message>
        <message>
            <source>Synchronous Playback</source>
            <translation>Synchronous Playback</translation>
        </message>
        <message>
            <source>Normal Playback</source>
            <translation>Normal Playback</translation>
        </message>
        <message>
            <source>Sensitivity</source>
            <translation>Sensitivity</translation>
        </message>
        <message>
            <source>Full Screen</source>
            <translation>Full Screen</translation>
        </message>
        <message>
            <source>Exit Full Screen</source>
            <translation>Exit Full Screen</translation>
        </message>
        <message>
            <source>Exit</source>
            <translation>Exit</translation>
        </message>
        <message>
            <source>Please specify an area.</source>
            <translation>Please specify an area.</translation>
        </message>
        <message>
            <source>Configuration</source>
            <translation>Configuration</translation>
        </message>
        <message>
            <source>Smart Search</source>
            <translation>Smart Search</translation>
        </message>
    </context>
    <context>
        <name>PopInfo</name>
        <message>
            <source>System Message</source>
            <translation>System Message</translation>
        </message>
    </context>
    <context>
        <name>QObject</name>
        <message>
            <source>Alarm</source>
            <translation>Alarm</translation>
        </message>
        <message>
            <source>VCA</source>
            <translation>VCA</translation>
        </message>
        <message>
            <source>General</source>
            <translation>General</translation>
        </message>
    </context>
    <context>
        <name>RecPlanEdit</name>
        <message>
            <source>Enable Plan</source>
            <translation>Enable Plan</translation>
        </message>
        <message>
            <source>Save</source>
            <translation>Save</translation>
        </message>
        <message>
            <source>Sunday</source>
            <translation>Sunday</translation>
        </message>
        <message>
            <source>Monday</source>
            <translation>Monday</translation>
        </message>
        <message>
            <source>Tuesday</source>
            <translation>Tuesday</translation>
        </message>
        <message>
            <source>Wednesday</source>
            <translation>Wednesday</translation>
        </message>
        <message>
            <source>Thursday</source>
            <translation>Thursday</translation>
        </message>
        <message>
            <source>Friday</source>
            <translation>Friday</translation>
        </message>
        <message>
            <source>Saturday</source>
            <translation>Saturday</translation>
        </message>
        <message>
            <source>Begin %1</source>
            <translation>Begin %1</translation>
        </message>
        <message>
            <source>End %1</source>
            <translation>End %1</translation>
        </message>
        <message>
            <source>Patrol Route %1</source>
            <translation>Patrol Route %1</translation>
        </message>
        <message>
            <source>Please select related patrol resource for %1.</source>
            <translation>Please select related patrol resource for %1.</translation>
        </message>
    </context>
    <context>
        <name>RecordDownload</name>
        <message>
            <source>Download Recording</source>
            <translation>Download Recording</translation>
        </message>
        <message>
            <source>Camera</source>
            <translation>Camera</translation>
        </message>
        <message>
            <source>Start Time</source>
            <translation>Start Time</translation>
        </message>
        <message>
            <source>End Time</source>
            <translation>End Time</translation>
        </message>
        <message>
            <source>OK</source>
            <translation>OK</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Cancel</translation>
        </message>
        <message>
            <source>The start time should be earlier than the end time.</source>
            <translation>The start time should be earlier than the end time.</translation>
        </message>
        <message>
            <source>The time is out of range.</source>
            <translation>The time is out of range.</translation>
        </message>
    </context>
    <context>
        <name>RecordDownloadDelegate</name>
        <message>
            <source>Download failed.</source>
            <translation>Download failed.</translation>
        </message>
        <message>
            <source>Download finished.</source>
            <translation>Download finished.</translation>
        </message>
        <message>
            <source>Start Time:</source>
            <translation>Start Time:</translation>
        </message>
        <message>
            <source>End Time:</source>
            <translation>End Time:</translation>
        </message>
        <message>
            <source>Open Folder</source>
            <translation>Open Folder</translation>
        </message>
        <message>
            <source>Stop Download</source>
            <translation>Stop Download</translation>
        </message>
    </context>
    <context>
        <name>RecordResultModel</name>
        <message>
            <source>Window</source>
            <translation>Window</translation>
        </message>
    </context>
    <context>
        <name>SearchEdit</name>
        <message>
            <source>Enter Keywords</source>
            <translation>Enter Keywords</translation>
        </message>
        <message>
            <source>Reset</source>
            <translation>Reset</translation>
        </message>
    </context>
    <context>
        <name>SearchEditBox</name>
        <message>
            <source>Enter Keywords</source>
            <translation>Enter Keywords</translation>
        </message>
    </context>
    <context>
        <name>SetPatrolDlg</name>
        <message>
            <source>Set Patrol</source>
            <translation>Set Patrol</translation>
        </message>
        <message>
            <source>Patrol Route Info</source>
            <translation>Patrol Route Info</translation>
        </message>
    </context>
    <context>
        <name>SplashScreen</name>
        <message>
            <source>Loading...</source>
            <translation>Loading...</translation>
        </message>
    </context>
    <context>
        <name>SysConfigDlg</name>
        <message>
            <source>System Configuration</source>
            <translation>System Configuration</translation>
        </message>
        <message>
            <source>Close</source>
            <translation>Close</translation>
        </message>
    </context>
    <context>
        <name>TableRowData</name>
        <message>
            <source>Turn Left</source>
            <translation>Turn Left</translation>
        </message>
        <message>
            <source>Turn Right</source>
            <translation>Turn Right</translation>
        </message>
        <message>
            <source>Turn Up</source>
            <translation>Turn Up</translation>
        </message>
        <message>
            <source>Turn Down</source>
            <translation>Turn Down</translation>
        </message>
        <message>
            <source>Turn Up Left</source>
            <translation>Turn Up Left</translation>
        </message>
        <message>
            <source>Turn Up Right</source>
            <translation>Turn Up Right</translation>
        </message>
        <message>
            <source>Turn Down Left</source>
            <translation>Turn Down Left</translation>
        </message>
        <message>
            <source>Turn Down Right</source>
            <translation>Turn Down Right</translation>
        </message>
        <message>
            <source>Zoom In</source>
            <translation>Zoom In</translation>
        </message>
        <message>
            <source>Zoom Out</source>
            <translation>Zoom Out</translation>
        </message>
        <message>
            <source>Goto Preset</source>
            <translation>Goto Preset</translation>
        </message>
        <message>
            <source>1(Slowest)</source>
            <translation>1(Slowest)</translation>
        </message>
        <message>
            <source>9(Fastest)</source>
            <translation>9(Fastest)</translation>
        </message>
    </context>
    <context>
        <name>TaskTreeModel</name>
        <message>
            <source>DevType:</source>
            <translation>DevType:</translation>
        </message>
        <message>
            <source> Address:</source>
            <translation> Address:</translation>
        </message>
    </context>
    <context>
        <name>TaskWindow</name>
        <message>
            <source>Task Management</source>
            <translation>Task Management</translation>
        </message>
        <message>
            <source>Batch Configuration</source>
            <translation>Batch Configuration</translation>
        </message>
        <message>
            <source>Recording Download</source>
            <translation>Recording Download</translation>
        </message>
        <message>
            <source>Close</source>
            <translation>Close</translation>
        </message>
        <message>
            <source>Clear Finished Tasks</source>
            <translation>Clear Finished Tasks</translation>
        </message>
        <message>
            <source>Stop Download</source>
            <translation>Stop Download</translation>
        </message>
        <message>
            <source>Started to configure recording schedules.</source>
            <translation>Started to configure recording schedules.</translation>
        </message>
        <message>
            <source>Started to configure alarms.</source>
            <translation>Started to configure alarms.</translation>
        </message>
        <message>
            <source>Result: %1 succeeded, %2 failed</source>
            <translation>Result: %1 succeeded, %2 failed</translation>
        </message>
        <message>
            <source>A recording download task is created(%1).</source>
            <translation>A recording download task is created(%1).</translation>
        </message>
        <message>
            <source>Recording download(%1) failed.</source>
            <translation>Recording download(%1) failed.</translation>
        </message>
        <message>
            <source>Recording download(%1) completed.</source>
            <translation>Recording download(%1) completed.</translation>
        </message>
        <message>
            <source>Waiting</source>
            <translation>Waiting</translation>
        </message>
        <message>
            <source>Succeeded.</source>
            <translation>Succeeded.</translation>
        </message>
        <message>
            <source>Please select a record.</source>
            <translation>Please select a record.</translation>
        </message>
    </context>
    <context>
        <name>TimelineView</name>
        <message>
            <source>No recording after the time.</source>
            <translation>No recording after the time.</translation>
        </message>
    </context>
    <context>
        <name>TxtErrCode</name>
        <message>
            <source>Unknown error(%1).</source>
            <translation>Unknown error(%1).</translation>
        </message>
        <message>
            <source>Failed.</source>
            <translation>Failed.</translation>
        </message>
        <message>
            <source>Invalid parameter.</source>
            <translation>Invalid parameter.</translation>
        </message>
        <message>
            <source>System failed.</source>
            <translation>System failed.</translation>
        </message>
        <message>
            <source>Function not supported.</source>
            <translation>Function not supported.</translation>
        </message>
        <message>
            <source>Insufficient memory.</source>
            <translation>Insufficient memory.</translation>
        </message>
        <message>
            <source>I/O failed.</source>
            <translation>I/O failed.</translation>
        </message>
        <message>
            <source>The object already exists.</source>
            <translation>The object already exists.</translation>
        </message>
        <message>
            <source>Object not found.</source>
            <translation>Object not found.</translation>
        </message>
        <message>
            <source>Timed out.</source>
            <translation>Timed out.</translation>
        </message>
        <message>
            <source>Not match.</source>
            <translation>Not match.</translation>
        </message>
        <message>
            <source>The task is being processed.</source>
            <translation>The task is being processed.</translation>
        </message>
        <message>
            <source>Each process allows only one user to log in.</source>
            <translation>Each process allows only one user to log in.</translation>
        </message>
        <message>
            <source>Server busy.</source>
            <translation>Server busy.</translation>
        </message>
        <message>
            <source>Range exceeded.</source>
            <translation>Range exceeded.</translation>
        </message>
        <message>
            <source>Storage in MJPEG and JPEG format is not supported. Please check the video compression format.</source>
            <translation>Storage in MJPEG and JPEG format is not supported. Please check the video compression format.</translation>
        </message>
        <message>
            <source>No more channels are allowed.</source>
            <translation>No more channels are allowed.</translation>
        </message>
        <message>
            <source>Failed to connect to database.</source>
            <translation>Failed to connect to database.</translation>
        </message>
        <message>
            <source>Failed to operate database.</source>
            <translation>Failed to operate database.</translation>
        </message>
        <message>
            <source>Auto submitting mode.</source>
            <translation>Auto submitting mode.</translation>
        </message>
        <message>
            <source>Database operation exception.</source>
            <translation>Database operation exception.</translation>
        </message>
        <message>
            <source>SDK initialization failed.</source>
            <translation>SDK initialization failed.</translation>
        </message>
        <message>
            <source>Failed to call SOAP.</source>
            <translation>Failed to call SOAP.</translation>
        </message>
        <message>
            <source>Storage resources not configured.</source>
            <translation>Storage resources not configured.</translation>
        </message>
        <message>
            <source>Invalid device capability format.</source>
            <translation>Invalid device capability format.</translation>
        </message>
        <message>
            <source>Connecting...</source>
            <translation>Connecting...</translation>
        </message>
        <message>
            <source>Disconnected.</source>
            <translation>Disconnected.</translation>
        </message>
        <message>
            <source>Mandatory equipment IP address information.</source>
            <translation>Mandatory equipment IP address information.</translation>
        </message>
        <message>
            <source>Incorrect device password.</source>
            <translation>Incorrect device password.</translation>
        </message>
        <message>
            <source>Device IP conflict.</source>
            <translation>Device IP conflict.</translation>
        </message>
        <message>
            <source>Start configuration.</source>
            <translation>Start configuration.</translation>
        </message>
        <message>
            <source>Configuration completed.</source>
            <translation>Configuration completed.</translation>
        </message>
        <message>
            <source>Configuration not modified.</source>
            <translation>Configuration not modified.</translation>
        </message>
        <message>
            <source>Server mode.</source>
            <translation>Server mode.</translation>
        </message>
        <message>
            <source>Invalid protocol content.</source>
            <translation>Invalid protocol content.</translation>
        </message>
        <message>
            <source>The preset does not exist.</source>
            <translation>The preset does not exist.</translation>
        </message>
        <message>
            <source>The alarm plan does not exist.</source>
            <translation>The alarm plan does not exist.</translation>
        </message>
        <message>
            <source>The camera does not exist.</source>
            <translation>The camera does not exist.</translation>
        </message>
        <message>
            <source>Camera offline.</source>
            <translation>Camera offline.</translation>
        </message>
        <message>
            <source>The camera is not a PTZ camera and you cannot add a preset.</source>
            <translation>The camera is not a PTZ camera and you cannot add a preset.</translation>
        </message>
        <message>
            <source>No more recordings can be downloaded and played.</source>
            <translation>No more recordings can be downloaded and played.</translation>
        </message>
        <message>
            <source>The user is offline.</source>
            <translation>The user is offline.</translation>
        </message>
        <message>
            <source>Space is less than the original.</source>
            <translation>Space is less than the original.</translation>
        </message>
        <message>
            <source>Encoding capability not supported.</source>
            <translation>Encoding capability not supported.</translation>
        </message>
        <message>
            <source>You do not have permission.</source>
            <translation>You do not have permission.</translation>
        </message>
        <message>
            <source>The view name already exists.</source>
            <translation>The view name already exists.</translation>
        </message>
        <message>
            <source>The e-map name already exists.</source>
            <translation>The e-map name already exists.</translation>
        </message>
        <message>
            <source>The hot spot name already exists.</source>
            <translation>The hot spot name already exists.</translation>
        </message>
        <message>
            <source>The hot zone name already exists.</source>
            <translation>The hot zone name already exists.</translation>
        </message>
        <message>
            <source>The device name already exists.</source>
            <translation>The device name already exists.</translation>
        </message>
        <message>
            <source>The IP address already exists.</source>
            <translation>The IP address already exists.</translation>
        </message>
        <message>
            <source>The name already exists.</source>
            <translation>The name already exists.</translation>
        </message>
        <message>
            <source>The device has been deleted.</source>
            <translation>The device has been deleted.</translation>
        </message>
        <message>
            <source>Connection failed.</source>
            <translation>Connection failed.</translation>
        </message>
        <message>
            <source>The device name has already been registered.</source>
            <translation>The device name has already been registered.</translation>
        </message>
        <message>
            <source>The register code does not exist.</source>
            <translation>The register code does not exist.</translation>
        </message>
        <message>
            <source>The device has already been registered.</source>
            <translation>The device has already been registered.</translation>
        </message>
        <message>
            <source>The device has not been registered.</source>
            <translation>The device has not been registered.</translation>
        </message>
        <message>
            <source>Failed to connect to the SMTP server. Please check server settings.</source>
            <translation>Failed to connect to the SMTP server. Please check server settings.</translation>
        </message>
        <message>
            <source>Authorization on the SMTP server failed. Please check the username or password.</source>
            <translation>Authorization on the SMTP server failed. Please check the username or password.</translation>
        </message>
        <message>
            <source>Failed to send the email. Please check the recipient's address.</source>
            <translation>Failed to send the email. Please check the recipient's address.</translation>
        </message>
        <message>
            <source>Screen channel occupied.</source>
            <translation>Screen channel occupied.</translation>
        </message>
        <message>
            <source>Channel occupied.</source>
            <translation>Channel occupied.</translation>
        </message>
        <message>
            <source>Failed to set layout.</source>
            <translation>Failed to set layout.</translation>
        </message>
        <message>
            <source>Max splice exceeded.</source>
            <translation>Max splice exceeded.</translation>
        </message>
        <message>
            <source>Layout occupied.</source>
            <translation>Layout occupied.</translation>
        </message>
        <message>
            <source>Splice occupied.</source>
            <translation>Splice occupied.</translation>
        </message>
        <message>
            <source>Channel is not bound.</source>
            <translation>Channel is not bound.</translation>
        </message>
        <message>
            <source>Cascade splice not supported.</source>
            <translation>Cascade splice not supported.</translation>
        </message>
        <message>
            <source>Failed to set splice.</source>
            <translation>Failed to set splice.</translation>
        </message>
        <message>
            <source>The user you share device with should not be yourself.</source>
            <translation>The user you share device with should not be yourself.</translation>
        </message>
        <message>
            <source>Invalid keyboard number for the camera.</source>
            <translation>Invalid keyboard number for the camera.</translation>
        </message>
        <message>
            <source>Invalid keyboard number for the decoder.</source>
            <translation>Invalid keyboard number for the decoder.</translation>
        </message>
        <message>
            <source>Invalid keyboard number for the window.</source>
            <translation>Invalid keyboard number for the window.</translation>
        </message>
        <message>
            <source>Invalid window number. </source>
            <translation>Invalid window number. </translation>
        </message>
        <message>
            <source>Operation failed.</source>
            <translation>Operation failed.</translation>
        </message>
        <message>
            <source>Device stream full.</source>
            <translation>Device stream full.</translation>
        </message>
        <message>
            <source>No more streams are allowed or the stream type is not enabled in the device.</source>
            <translation>No more streams are allowed or the stream type is not enabled in the device.</translation>
        </message>
        <message>
            <source>Device stream terminated.</source>
            <translation>Device stream terminated.</translation>
        </message>
        <message>
            <source>The device stream does not exist.</source>
            <translation>The device stream does not exist.</translation>
        </message>
        <message>
            <source>User password has been modified.</source>
            <translation>User password has been modified.</translation>
        </message>
        <message>
            <source>User has been deleted.</source>
            <translation>User has been deleted.</translation>
        </message>
        <message>
            <source>User mode changed.</source>
            <translation>User mode changed.</translation>
        </message>
        <message>
            <source>Failed to obtain file/folder status.</source>
            <translation>Failed to obtain file/folder status.</translation>
        </message>
        <message>
            <source>The file does not exist.</source>
            <translation>The file does not exist.</translation>
        </message>
        <message>
            <source>User has not been authorized.</source>
            <translation>User has not been authorized.</translation>
        </message>
        <message>
            <source>The number of users reached the upper limit.</source>
            <translation>The number of users reached the upper limit.</translation>
        </message>
        <message>
            <source>The user does not exist.</source>
            <translation>The user does not exist.</translation>
        </message>
        <message>
            <source>Incorrect password.</source>
            <translation>Incorrect password.</translation>
        </message>
        <message>
            <source>User failed to keep alive.</source>
            <translation>User failed to keep alive.</translation>
        </message>
        <message>
            <source>SDK not initialized.</source>
            <translation>SDK not initialized.</translation>
        </message>
        <message>
            <source>SDK has been initialized.</source>
            <translation>SDK has been initialized.</translation>
        </message>
        <message>
            <source>Failed to create thread.</source>
            <translation>Failed to create thread.</translation>
        </message>
        <message>
            <source>Buffer for receiving data is too small.</source>
            <translation>Buffer for receiving data is too small.</translation>
        </message>
        <message>
            <source>Failed to create listening socket.</source>
            <translation>Failed to create listening socket.</translation>
        </message>
        <message>
            <source>Cannot subscribe more.</source>
            <translation>Cannot subscribe more.</translation>
        </message>
        <message>
            <source>Failed to send request.</source>
            <translation>Failed to send request.</translation>
        </message>
        <message>
            <source>Request timed out.</source>
            <translation>Request timed out.</translation>
        </message>
        <message>
            <source>Only admin can upgrade.</source>
            <translation>Only admin can upgrade.</translation>
        </message>
        <message>
            <source>Upgrade has not been started yet.</source>
            <translation>Upgrade has not been started yet.</translation>
        </message>
        <message>
            <source>Upgrade in process.</source>
            <translation>Upgrade in process.</translation>
        </message>
        <message>
            <source>Insufficient memory for upgrade.</source>
            <translation>Insufficient memory for upgrade.</translation>
        </message>
        <message>
            <source>Error occurred when opening image file.</source>
            <translation>Error occurred when opening image file.</translation>
        </message>
        <message>
            <source>FLASH upgrade error.</source>
            <translation>FLASH upgrade error.</translation>
        </message>
        <message>
            <source>Cannot load multiple upgrade processes simultaneously.</source>
            <translation>Cannot load multiple upgrade processes simultaneously.</translation>
        </message>
        <message>
            <source>Upgrade timed out.</source>
            <translation>Upgrade timed out.</translation>
        </message>
        <message>
            <source>IP address conflict.</source>
            <translation>IP address conflict.</translation>
        </message>
        <message>
            <source>Network port mode is not supported.</source>
            <translation>Network port mode is not supported.</translation>
        </message>
        <message>
            <source>Invalid configuration file.</source>
            <translation>Invalid configuration file.</translation>
        </message>
        <message>
            <source>Voice channel occupied.</source>
            <translation>Voice channel occupied.</translation>
        </message>
        <message>
            <source>Storage resources not allocated.</source>
            <translation>Storage resources not allocated.</translation>
        </message>
        <message>
            <source>The route is in use and cannot be deleted.</source>
            <translation>The route is in use and cannot be deleted.</translation>
        </message>
        <message>
            <source>The serial port mode does not match.</source>
            <translation>The serial port mode does not match.</translation>
        </message>
        <message>
            <source>Soap error.</source>
            <translation>Soap error.</translation>
        </message>
        <message>
            <source>The route does not exist.</source>
            <translation>The route does not exist.</translation>
        </message>
        <message>
            <source>The number of actions in mode route reached the upper limit.</source>
            <translation>The number of actions in mode route reached the upper limit.</translation>
        </message>
        <message>
            <source>Network error.</source>
            <translation>Network error.</translation>
        </message>
        <message>
            <source>User already logged in.</source>
            <translation>User already logged in.</translation>
        </message>
        <message>
            <source>Authorization failed.</source>
            <translation>Authorization failed.</translation>
        </message>
        <message>
            <source>Invalid IP.</source>
            <translation>Invalid IP.</translation>
        </message>
        <message>
            <source>Storage source not found.</source>
            <translation>Storage source not found.</translation>
        </message>
        <message>
            <source>No available channel.</source>
            <translation>No available channel.</translation>
        </message>
        <message>
            <source>No available storage node.</source>
            <translation>No available storage node.</translation>
        </message>
        <message>
            <source>Task full.</source>
            <translation>Task full.</translation>
        </message>
        <message>
            <source>Initialized.</source>
            <translation>Initialized.</translation>
        </message>
        <message>
            <source>Stop when storage is full.</source>
            <translation>Stop when storage is full.</translation>
        </message>
        <message>
            <source>Failed to stream the video.</source>
            <translation>Failed to stream the video.</translation>
        </message>
        <message>
            <source>Read/write failed.</source>
            <translation>Read/write failed.</translation>
        </message>
        <message>
            <source>Service unavailable.</source>
            <translation>Service unavailable.</translation>
        </message>
        <message>
            <source>Service stopped.</source>
            <translation>Service stopped.</translation>
        </message>
        <message>
            <source>Service running.</source>
            <translation>Service running.</translation>
        </message>
        <message>
            <source>Port conflict.</source>
            <translation>Port conflict.</translation>
        </message>
        <message>
            <source>The code already exists.</source>
            <translation>The code already exists.</translation>
        </message>
        <message>
            <source>Incorrect content in delivered request.</source>
            <translation>Incorrect content in delivered request.</translation>
        </message>
        <message>
            <source>Device upgrade failed because the version number does not match.</source>
            <translation>Device upgrade failed because the version number does not match.</translation>
        </message>
        <message>
            <source>Device upgrade failed because device type does not match.</source>
            <translation>Device upgrade failed because device type does not match.</translation>
        </message>
        <message>
            <source>Device upgrade failed possibly because memory application failed.</source>
            <translation>Device upgrade failed possibly because memory application failed.</translation>
        </message>
        <message>
            <source>Live video established.</source>
            <translation>Live video established.</translation>
        </message>
        <message>
            <source>Media stream not ready.</source>
            <translation>Media stream not ready.</translation>
        </message>
        <message>
            <source>Resource required by live video has been occupied.</source>
            <translation>Resource required by live video has been occupied.</translation>
        </message>
        <message>
            <source>Failed to set the preset.</source>
            <translation>Failed to set the preset.</translation>
        </message>
        <message>
            <source>Failed to query presets.</source>
            <translation>Failed to query presets.</translation>
        </message>
        <message>
            <source>Failed to operate the PTZ.</source>
            <translation>Failed to operate the PTZ.</translation>
        </message>
        <message>
            <source>Username already exists.</source>
            <translation>Username already exists.</translation>
        </message>
        <message>
            <source>This channel is not in SXGA@60 mode and does not support layout.</source>
            <translation>This channel is not in SXGA@60 mode and does not support layout.</translation>
        </message>
        <message>
            <source>No writing permission for the network disk.</source>
            <translation>No writing permission for the network disk.</translation>
        </message>
        <message>
            <source>No more media streams can be forwarded.</source>
            <translation>No more media streams can be forwarded.</translation>
        </message>
        <message>
            <source>Weak password.</source>
            <translation>Weak password.</translation>
        </message>
        <message>
            <source>Incorrect Username or Password.</source>
            <translation>Incorrect Username or Password.</translation>
        </message>
        <message>
            <source>Network Disconnected.</source>
            <translation>Network Disconnected.</translation>
        </message>
        <message>
            <source>Failed to initialize player.</source>
            <translation>Failed to initialize player.</translation>
        </message>
        <message>
            <source>Failed to allocate player channel.</source>
            <translation>Failed to allocate player channel.</translation>
        </message>
        <message>
            <source>The player channel does not exist.</source>
            <translation>The player channel does not exist.</translation>
        </message>
        <message>
            <source>Player starting stream failed.</source>
            <translation>Player starting stream failed.</translation>
        </message>
        <message>
            <source>Failed to start playing.</source>
            <translation>Failed to start playing.</translation>
        </message>
        <message>
            <source>Playing file completed.</source>
            <translation>Playing file completed.</translation>
        </message>
        <message>
            <source>Free disk space lower than the threshold.</source>
            <translation>Free disk space lower than the threshold.</translation>
        </message>
        <message>
            <source>Insufficient free disk space.</source>
            <translation>Insufficient free disk space.</translation>
        </message>
        <message>
            <source>No decoded images can be snapshot.</source>
            <translation>No decoded images can be snapshot.</translation>
        </message>
        <message>
            <source>Snapshot failed in a continuous snapshot process.</source>
            <translation>Snapshot failed in a continuous snapshot process.</translation>
        </message>
        <message>
            <source>Failed to write file.</source>
            <translation>Failed to write file.</translation>
        </message>
        <message>
            <source>File corrupted.</source>
            <translation>File corrupted.</translation>
        </message>
        <message>
            <source>Media encoding format does not support recording.</source>
            <translation>Media encoding format does not support recording.</translation>
        </message>
        <message>
            <source>Media data processing failed.</source>
            <translation>Media data processing failed.</translation>
        </message>
        <message>
            <source>Receiving data failed for network failure.</source>
            <translation>Receiving data failed for network failure.</translation>
        </message>
        <message>
            <source>Stream resolution changed.</source>
            <translation>Stream resolution changed.</translation>
        </message>
        <message>
            <source>An error occurred during two-way audio or broadcast.</source>
            <translation>An error occurred during two-way audio or broadcast.</translation>
        </message>
        <message>
            <source>Audio device not ready.</source>
            <translation>Audio device not ready.</translation>
        </message>
        <message>
            <source>Stop manually.</source>
            <translation>Stop manually.</translation>
        </message>
        <message>
            <source>Split by rule.</source>
            <translation>Split by rule.</translation>
        </message>
        <message>
            <source>Capacity is full.</source>
            <translation>Capacity is full.</translation>
        </message>
        <message>
            <source>Recordings could not be searched (%1): %2.</source>
            <translation>Recordings could not be searched (%1): %2.</translation>
        </message>
    </context>
    <context>
        <name>TxtLogStr</name>
        <message>
            <source>User %1 login, result: succeeded</source>
            <translation>User %1 login, result: succeeded</translation>
        </message>
        <message>
            <source>User %1 login, result: failed, cause: incorrect password (%2)</source>
            <translation>User %1 login, result: failed, cause: incorrect password (%2)</translation>
        </message>
        <message>
            <source>User %1 logout, result: succeeded</source>
            <translation>User %1 logout, result: succeeded</translation>
        </message>
        <message>
            <source>add device(%1)(%2)</source>
            <translation>add device(%1)(%2)</translation>
        </message>
        <message>
            <source>edit device(%1)(%2)</source>
            <translation>edit device(%1)(%2)</translation>
        </message>
        <message>
            <source>delete device(%1)(%2)</source>
            <translation>delete device(%1)(%2)</translation>
        </message>
        <message>
            <source>add group(%1)</source>
            <translation>add group(%1)</translation>
        </message>
        <message>
            <source>edit group(%1)</source>
            <translation>edit group(%1)</translation>
        </message>
        <message>
            <source>delete group(%1)</source>
            <translation>delete group(%1)</translation>
        </message>
        <message>
            <source>add user(%1)(%2)</source>
            <translation>add user(%1)(%2)</translation>
        </message>
        <message>
            <source>delete user(%1)(%2)</source>
            <translation>delete user(%1)(%2)</translation>
        </message>
        <message>
            <source>edit user(%1)(%2)</source>
            <translation>edit user(%1)(%2)</translation>
        </message>
        <message>
            <source>alarm-triggered storage(%1)</source>
            <translation>alarm-triggered storage(%1)</translation>
        </message>
        <message>
            <source>alarm-triggered live view</source>
            <translation>alarm-triggered live view</translation>
        </message>
        <message>
            <source>alarm-triggered preset(%1)</source>
            <translation>alarm-triggered preset(%1)</translation>
        </message>
        <message>
            <source>alarm-triggered alarm output(%1)</source>
            <translation>alarm-triggered alarm output(%1)</translation>
        </message>
        <message>
            <source>alarm-triggered sending email(%1)</source>
            <translation>alarm-triggered sending email(%1)</translation>
        </message>
        <message>
            <source>add alarm-triggered recording</source>
            <translation>add alarm-triggered recording</translation>
        </message>
        <message>
            <source>delete alarm-triggered recording</source>
            <translation>delete alarm-triggered recording</translation>
        </message>
        <message>
            <source>add alarm record</source>
            <translation>add alarm record</translation>
        </message>
        <message>
            <source>acknowledge alarm</source>
            <translation>acknowledge alarm</translation>
        </message>
        <message>
            <source>add %1 alarm-triggered %2 live view configuration</source>
            <translation>add %1 alarm-triggered %2 live view configuration</translation>
        </message>
        <message>
            <source>delete %1 alarm-triggered %2 live view configuration</source>
            <translation>delete %1 alarm-triggered %2 live view configuration</translation>
        </message>
        <message>
            <source>modify %1 alarm-triggered %2 live view configuration</source>
            <translation>modify %1 alarm-triggered %2 live view configuration</translation>
        </message>
        <message>
            <source>add %1 alarm-triggered %2 preset configuration</source>
            <translation>add %1 alarm-triggered %2 preset configuration</translation>
        </message>
        <message>
            <source>delete %1 alarm-triggered %2 preset configuration</source>
            <translation>delete %1 alarm-triggered %2 preset configuration</translation>
        </message>
        <message>
            <source>modify %1 alarm-triggered %2 preset configuration</source>
            <translation>modify %1 alarm-triggered %2 preset configuration</translation>
        </message>
        <message>
            <source>add %1 alarm-triggered %2 record configuration</source>
            <translation>add %1 alarm-triggered %2 record configuration</translation>
        </message>
        <message>
            <source>delete %1 alarm-triggered %2 record configuration</source>
            <translation>delete %1 alarm-triggered %2 record configuration</translation>
        </message>
        <message>
            <source>modify %1 alarm-triggered %2 record configuration</source>
            <translation>modify %1 alarm-triggered %2 record configuration</translation>
        </message>
        <message>
            <source>add %1 alarm-triggered %2 alarm output configuration</source>
            <translation>add %1 alarm-triggered %2 alarm output configuration</translation>
        </message>
        <message>
            <source>delete %1 alarm-triggered %2 alarm output configuration</source>
            <translation>delete %1 alarm-triggered %2 alarm output configuration</translation>
        </message>
        <message>
            <source>modify %1 alarm-triggered %2 alarm output configuration</source>
            <translation>modify %1 alarm-triggered %2 alarm output configuration</translation>
        </message>
        <message>
            <source>add %1 alarm-triggered sending email configuration</source>
            <translation>add %1 alarm-triggered sending email configuration</translation>
        </message>
        <message>
            <source>delete %1 alarm-triggered sending email configuration</source>
            <translation>delete %1 alarm-triggered sending email configuration</translation>
        </message>
        <message>
            <source>modify %1 alarm-triggered sending email configuration</source>
            <translation>modify %1 alarm-triggered sending email configuration</translation>
        </message>
        <message>
            <source>add Storage Device(%1)</source>
            <translation>add Storage Device(%1)</translation>
        </message>
        <message>
            <source>delete Storage Device(%1)</source>
            <translation>delete Storage Device(%1)</translation>
        </message>
        <message>
            <source>modify Storage Device(%1)</source>
            <translation>modify Storage Device(%1)</translation>
        </message>
        <message>
            <source>modify the system configuration items(%1)(%2)</source>
            <translation>modify the system configuration items(%1)(%2)</translation>
        </message>
        <message>
            <source>save system configuration</source>
            <translation>save system configuration</translation>
        </message>
        <message>
            <source>add video records(%1)</source>
            <translation>add video records(%1)</translation>
        </message>
        <message>
            <source>start live view(%1)</source>
            <translation>start live view(%1)</translation>
        </message>
        <message>
            <source>start reqMode(%1)</source>
            <translation>start reqMode(%1)</translation>
        </message>
        <message>
            <source>stop live view</source>
            <translation>stop live view</translation>
        </message>
        <message>
            <source>start playback(%1)</source>
            <translation>start playback(%1)</translation>
        </message>
        <message>
            <source>stop playback</source>
            <translation>stop playback</translation>
        </message>
        <message>
            <source>play file(%1)</source>
            <translation>play file(%1)</translation>
        </message>
        <message>
            <source>stop playing file</source>
            <translation>stop playing file</translation>
        </message>
        <message>
            <source>pause play</source>
            <translation>pause play</translation>
        </message>
        <message>
            <source>start downloading recording(%1)</source>
            <translation>start downloading recording(%1)</translation>
        </message>
        <message>
            <source>stop downloading recording</source>
            <translation>stop downloading recording</translation>
        </message>
        <message>
            <source>snapshot(%1)</source>
            <translation>snapshot(%1)</translation>
        </message>
        <message>
            <source>start local recording(%1)</source>
            <translation>start local recording(%1)</translation>
        </message>
        <message>
            <source>stop local recording</source>
            <translation>stop local recording</translation>
        </message>
        <message>
            <source>start remote recording(%1)</source>
            <translation>start remote recording(%1)</translation>
        </message>
        <message>
            <source>stop remote recording</source>
            <translation>stop remote recording</translation>
        </message>
        <message>
            <source>start voice broadcast(%1)</source>
            <translation>start voice broadcast(%1)</translation>
        </message>
        <message>
            <source>stop voice broadcast(%1)</source>
            <translation>stop voice broadcast(%1)</translation>
        </message>
        <message>
            <source>start two-way audio(%1)</source>
            <translation>start two-way audio(%1)</translation>
        </message>
        <message>
            <source>stop two-way audio(%1)</source>
            <translation>stop two-way audio(%1)</translation>
        </message>
        <message>
            <source>set preset(%2) for device[%1]</source>
            <translation>set preset(%2) for device[%1]</translation>
        </message>
        <message>
            <source>delete preset(%2) for device[%1]</source>
            <translation>delete preset(%2) for device[%1]</translation>
        </message>
        <message>
            <source>activate preset (%2) for device [%1]</source>
            <translation>activate preset (%2) for device [%1]</translation>
        </message>
        <message>
            <source>set home position(%2) for device[%1] </source>
            <translation>set home position(%2) for device[%1] </translation>
        </message>
        <message>
            <source>cancel home position</source>
            <translation>cancel home position</translation>
        </message>
        <message>
            <source>set patrol route(%2) for device[%1]</source>
            <translation>set patrol route(%2) for device[%1]</translation>
        </message>
        <message>
            <source>delete patrol route(%2) for device[%1]</source>
            <translation>delete patrol route(%2) for device[%1]</translation>
        </message>
        <message>
            <source>start recording patrol route(%2) for device[%1] </source>
            <translation>start recording patrol route(%2) for device[%1] </translation>
        </message>
        <message>
            <source>stop recording patrol route(%2) for device[%1] </source>
            <translation>stop recording patrol route(%2) for device[%1] </translation>
        </message>
        <message>
            <source>start patrol route(%2) for device[%1] </source>
            <translation>start patrol route(%2) for device[%1] </translation>
        </message>
        <message>
            <source>stop patrol route(%2) for device[%1] </source>
            <translation>stop patrol route(%2) for device[%1] </translation>
        </message>
        <message>
            <source>set patrol plan of device[%1]</source>
            <translation>set patrol plan of device[%1]</translation>
        </message>
        <message>
            <source>start patrol plan of device[%1]</source>
            <translation>start patrol plan of device[%1]</translation>
        </message>
        <message>
            <source>stop patrol plan of device[%1]</source>
            <translation>stop patrol plan of device[%1]</translation>
        </message>
        <message>
            <source>set System Time(%2) for device[%1]</source>
            <translation>set System Time(%2) for device[%1]</translation>
        </message>
        <message>
            <source>set NTP Server(%2) for device[%1] </source>
            <translation>set NTP Server(%2) for device[%1] </translation>
        </message>
        <message>
            <source>configure storage resource(%1) for camera(%2)</source>
            <translation>configure storage resource(%1) for camera(%2)</translation>
        </message>
        <message>
            <source>delete storage resource(%1) of camera(%2)</source>
            <translation>delete storage resource(%1) of camera(%2)</translation>
        </message>
        <message>
            <source>configure recording plan(%1) of camera(%2)</source>
            <translation>configure recording plan(%1) of camera(%2)</translation>
        </message>
        <message>
            <source>delete recording schedule(%1) of camera(%2)</source>
            <translation>delete recording schedule(%1) of camera(%2)</translation>
        </message>
        <message>
            <source>add schedule template(%1)</source>
            <translation>add schedule template(%1)</translation>
        </message>
        <message>
            <source>modify schedule template(%1)</source>
            <translation>modify schedule template(%1)</translation>
        </message>
        <message>
            <source>delete schedule template(%1)</source>
            <translation>delete schedule template(%1)</translation>
        </message>
        <message>
            <source>add video wall(%1)</source>
            <translation>add video wall(%1)</translation>
        </message>
        <message>
            <source>delete video wall(%1)</source>
            <translation>delete video wall(%1)</translation>
        </message>
        <message>
            <source>modify video wall(%1)</source>
            <translation>modify video wall(%1)</translation>
        </message>
        <message>
            <source>bind video wall(%1) channel</source>
            <translation>bind video wall(%1) channel</translation>
        </message>
        <message>
            <source>unbind video wall(%1) channel</source>
            <translation>unbind video wall(%1) channel</translation>
        </message>
        <message>
            <source>set layout of video wall(%1)</source>
            <translation>set layout of video wall(%1)</translation>
        </message>
        <message>
            <source>stop live view(%1)</source>
            <translation>stop live view(%1)</translation>
        </message>
        <message>
            <source>add e-map(%1)</source>
            <translation>add e-map(%1)</translation>
        </message>
        <message>
            <source>delete e-map(%1)</source>
            <translation>delete e-map(%1)</translation>
        </message>
        <message>
            <source>modify e-map(%1)</source>
            <translation>modify e-map(%1)</translation>
        </message>
        <message>
            <source>add hot spot (%1)</source>
            <translation>add hot spot (%1)</translation>
        </message>
        <message>
            <source>delete hot spot(%1)</source>
            <translation>delete hot spot(%1)</translation>
        </message>
        <message>
            <source>modify hot spot(%1)</source>
            <translation>modify hot spot(%1)</translation>
        </message>
        <message>
            <source>clear hot spot(%1) alarm</source>
            <translation>clear hot spot(%1) alarm</translation>
        </message>
        <message>
            <source>add hot zone(%1)</source>
            <translation>add hot zone(%1)</translation>
        </message>
        <message>
            <source>delete hot zone(%1)</source>
            <translation>delete hot zone(%1)</translation>
        </message>
        <message>
            <source>modify hot zone(%1)</source>
            <translation>modify hot zone(%1)</translation>
        </message>
        <message>
            <source>modify the system configuration (Video)</source>
            <translation>modify the system configuration (Video)</translation>
        </message>
        <message>
            <source>modify the system configuration (Audio)</source>
            <translation>modify the system configuration (Audio)</translation>
        </message>
        <message>
            <source>modify the system configuration (Picture)</source>
            <translation>modify the system configuration (Picture)</translation>
        </message>
        <message>
            <source>modify the system configuration (Recording)</source>
            <translation>modify the system configuration (Recording)</translation>
        </message>
        <message>
            <source>modify the system configuration (Startup)</source>
            <translation>modify the system configuration (Startup)</translation>
        </message>
        <message>
            <source>modify the system configuration (Serial Port)</source>
            <translation>modify the system configuration (Serial Port)</translation>
        </message>
        <message>
            <source>modify the system configuration (Log)</source>
            <translation>modify the system configuration (Log)</translation>
        </message>
        <message>
            <source>modify the system configuration (Alarm)</source>
            <translation>modify the system configuration (Alarm)</translation>
        </message>
        <message>
            <source>modify the system configuration (Service)</source>
            <translation>modify the system configuration (Service)</translation>
        </message>
        <message>
            <source>modify the system configuration (Email)</source>
            <translation>modify the system configuration (Email)</translation>
        </message>
        <message>
            <source>modify the system configuration (File Management)</source>
            <translation>modify the system configuration (File Management)</translation>
        </message>
        <message>
            <source>modify the system configuration (Language)</source>
            <translation>modify the system configuration (Language)</translation>
        </message>
        <message>
            <source>add %1 alarm-triggered %2 playing on video wall configuration</source>
            <translation>add %1 alarm-triggered %2 playing on video wall configuration</translation>
        </message>
        <message>
            <source>delete %1 alarm-triggered %2 playing on video wall configuration</source>
            <translation>delete %1 alarm-triggered %2 playing on video wall configuration</translation>
        </message>
        <message>
            <source>modify %1 alarm-triggered %2 playing on video wall configuration</source>
            <translation>modify %1 alarm-triggered %2 playing on video wall configuration</translation>
        </message>
        <message>
            <source>alarm-triggered playing on video wall(%1)</source>
            <translation>alarm-triggered playing on video wall(%1)</translation>
        </message>
    </context>
    <context>
        <name>TxtRc</name>
        <message>
            <source>No Rights</source>
            <translation>No Rights</translation>
        </message>
    </context>
    <context>
        <name>UpgradeDelegate</name>
        <message>
            <source>Recording Schedule Configuration(</source>
            <translation>Recording Schedule Configuration(</translation>
        </message>
        <message>
            <source>Alarm Configuration(</source>
            <translation>Alarm Configuration(</translation>
        </message>
        <message>
            <source> Items)</source>
            <translation> Items)</translation>
        </message>
        <message>
            <source>%1 succeeded, </source>
            <translation>%1 succeeded, </translation>
        </message>
        <message>
            <source>%1 failed.</source>
            <translation>%1 failed.</translation>
        </message>
        <message>
            <source>Current Version</source>
            <translation>Current Version</translation>
        </message>
        <message>
            <source>New Version</source>
            <translation>New Version</translation>
        </message>
    </context>
    <context>
        <name>VideoCameraInfo</name>
        <message>
            <source>Frame Rate</source>
            <translation>Frame Rate</translation>
        </message>
        <message>
            <source>Resolution</source>
            <translation>Resolution</translation>
        </message>
        <message>
            <source>Bit Rate</source>
            <translation>Bit Rate</translation>
        </message>
        <message>
            <source>Video Compression</source>
            <translation>Video Compression</translation>
        </message>
        <message>
            <source>Packet Loss Rate</source>
            <translation>Packet Loss Rate</translation>
        </message>
        <message>
            <source>Reset</source>
            <translation>Reset</translation>
        </message>
        <message>
            <source>Close</source>
            <translation>Close</translation>
        </message>
        <message>
            <source>Window %1</source>
            <translation>Window %1</translation>
        </message>
        <message>
            <source>%1fps</source>
            <translation>%1fps</translation>
        </message>
        <message>
            <source>Mbps</source>
            <translation>Mbps</translation>
        </message>
        <message>
            <source>%1Kbps</source>
            <translation>%1Kbps</translation>
        </message>
    </context>
    <context>
        <name>VideoImageAjust</name>
        <message>
            <source>Visual Effects</source>
            <translation>Visual Effects</translation>
        </message>
        <message>
            <source>Adjust Image</source>
            <translation>Adjust Image</translation>
        </message>
        <message>
            <source>Brightness</source>
            <translation>Brightness</translation>
        </message>
        <message>
            <source>Saturation</source>
            <translation>Saturation</translation>
        </message>
        <message>
            <source>Contrast</source>
            <translation>Contrast</translation>
        </message>
        <message>
            <source>Hue</source>
            <translation>Hue</translation>
        </message>
        <message>
            <source>Gamma</source>
            <translation>Gamma</translation>
        </message>
        <message>
            <source>Dynamic Contrast Enhance</source>
            <translation>Dynamic Contrast Enhance</translation>
        </message>
        <message>
            <source>Type</source>
            <translation>Type</translation>
        </message>
        <message>
            <source>Soft</source>
            <translation>Soft</translation>
        </message>
        <message>
            <source>Intensity</source>
            <translation>Intensity</translation>
        </message>
        <message>
            <source>Static Clear</source>
            <translation>Static Clear</translation>
        </message>
        <message>
            <source>Sharpness</source>
            <translation>Sharpness</translation>
        </message>
        <message>
            <source>EIS</source>
            <translation>EIS</translation>
        </message>
        <message>
            <source>Reference Frame</source>
            <translation>Reference Frame</translation>
        </message>
        <message>
            <source>Interframe Filtering Parameters</source>
            <translation>Interframe Filtering Parameters</translation>
        </message>
    </context>
    <context>
        <name>VideoPlay</name>
        <message>
            <source>No recording after the time.</source>
            <translation>No recording after the time.</translation>
        </message>
        <message>
            <source>Window%1</source>
            <translation>Window%1</translation>
        </message>
        <message>
            <source>Stretch</source>
            <translation>Stretch</translation>
        </message>
        <message>
            <source>Scale</source>
            <translation>Scale</translation>
        </message>
        <message>
            <source>Display Ratio</source>
            <translation>Display Ratio</translation>
        </message>
        <message>
            <source>Maximize</source>
            <translation>Maximize</translation>
        </message>
        <message>
            <source>Full Screen</source>
            <translation>Full Screen</translation>
        </message>
        <message>
            <source>Snapshot</source>
            <translation>Snapshot</translation>
        </message>
        <message>
            <source>Local Recording</source>
            <translation>Local Recording</translation>
        </message>
        <message>
            <source>Manual Alarm</source>
            <translation>Manual Alarm</translation>
        </message>
        <message>
            <source>PTZ Control</source>
            <translation>PTZ Control</translation>
        </message>
        <message>
            <source>Digital Zoom</source>
            <translation>Digital Zoom</translation>
        </message>
        <message>
            <source>Instant Playback</source>
            <translation>Instant Playback</translation>
        </message>
        <message>
            <source>System Configuration</source>
            <translation>System Configuration</translation>
        </message>
        <message>
            <source>Close</source>
            <translation>Close</translation>
        </message>
        <message>
            <source>Close All</source>
            <translation>Close All</translation>
        </message>
        <message>
            <source>Start Clipping</source>
            <translation>Start Clipping</translation>
        </message>
        <message>
            <source>Stop Clipping</source>
            <translation>Stop Clipping</translation>
        </message>
        <message>
            <source>Download</source>
            <translation>Download</translation>
        </message>
        <message>
            <source>Two-way Audio</source>
            <translation>Two-way Audio</translation>
        </message>
        <message>
            <source>Camera Info</source>
            <translation>Camera Info</translation>
        </message>
        <message>
            <source>Play Local Recording</source>
            <translation>Play Local Recording</translation>
        </message>
        <message>
            <source>Stream Type</source>
            <translation>Stream Type</translation>
        </message>
        <message>
            <source>Auto</source>
            <translation>Auto</translation>
        </message>
        <message>
            <source>Main Stream</source>
            <translation>Main Stream</translation>
        </message>
        <message>
            <source>Sub Stream</source>
            <translation>Sub Stream</translation>
        </message>
        <message>
            <source>Third Stream</source>
            <translation>Third Stream</translation>
        </message>
        <message>
            <source>Snapshot succeeded (%1).</source>
            <translation>Snapshot succeeded (%1).</translation>
        </message>
        <message>
            <source>Failed to start local recording because of insufficient CPU resources.</source>
            <translation>Failed to start local recording because of insufficient CPU resources.</translation>
        </message>
        <message>
            <source>Instant playback failed.</source>
            <translation>Instant playback failed.</translation>
        </message>
        <message>
            <source>Failed to get playing time.</source>
            <translation>Failed to get playing time.</translation>
        </message>
        <message>
            <source>Invalid parameters.</source>
            <translation>Invalid parameters.</translation>
        </message>
        <message>
            <source>No recording found within the specified period of time.</source>
            <translation>No recording found within the specified period of time.</translation>
        </message>
        <message>
            <source>Voice broadcast in progress. Start two-way audio now?</source>
            <translation>Voice broadcast in progress. Start two-way audio now?</translation>
        </message>
        <message>
            <source>Another two-way audio in progress. Stop now?</source>
            <translation>Another two-way audio in progress. Stop now?</translation>
        </message>
        <message>
            <source>Voice broadcast in progress. Stop now?</source>
            <translation>Voice broadcast in progress. Stop now?</translation>
        </message>
        <message>
            <source>Select Recording</source>
            <translation>Select Recording</translation>
        </message>
    </context>
    <context>
        <name>VideoPlayCtrl</name>
        <message>
            <source>Play</source>
            <translation>Play</translation>
        </message>
        <message>
            <source>Pause</source>
            <translation>Pause</translation>
        </message>
        <message>
            <source>Stop</source>
            <translation>Stop</translation>
        </message>
        <message>
            <source>Snapshot</source>
            <translation>Snapshot</translation>
        </message>
        <message>
            <source>Start Local Recording</source>
            <translation>Start Local Recording</translation>
        </message>
        <message>
            <source>Stop Local Recording</source>
            <translation>Stop Local Recording</translation>
        </message>
        <message>
            <source>PTZ Control</source>
            <translation>PTZ Control</translation>
        </message>
        <message>
            <source>Enable Digital Zoom</source>
            <translation>Enable Digital Zoom</translation>
        </message>
        <message>
            <source>Disable Digital Zoom</source>
            <translation>Disable Digital Zoom</translation>
        </message>
        <message>
            <source>Start Clipping</source>
            <translation>Start Clipping</translation>
        </message>
        <message>
            <source>Stop Clipping</source>
            <translation>Stop Clipping</translation>
        </message>
        <message>
            <source>Turn Audio Off</source>
            <translation>Turn Audio Off</translation>
        </message>
        <message>
            <source>Turn Audio On</source>
            <translation>Turn Audio On</translation>
        </message>
        <message>
            <source>Instant Playback</source>
            <translation>Instant Playback</translation>
        </message>
        <message>
            <source>Speed</source>
            <translation>Speed</translation>
        </message>
    </context>
    <context>
        <name>VideoPlayStatus</name>
        <message>
            <source>Instant Playback</source>
            <translation>Instant Playback</translation>
        </message>
        <message>
            <source>Pausing</source>
            <translation>Pausing</translation>
        </message>
        <message>
            <source>Recording</source>
            <translation>Recording</translation>
        </message>
        <message>
            <source>Close</source>
            <translation>Close</translation>
        </message>
    </context>
    <context>
        <name>VideoPtz</name>
        <message>
            <source>Start Patrol</source>
            <translation>Start Patrol</translation>
        </message>
        <message>
            <source>Start Recording Patrol Route</source>
            <translation>Start Recording Patrol Route</translation>
        </message>
        <message>
            <source>Goto Preset</source>
            <translation>Goto Preset</translation>
        </message>
        <message>
            <source>Set Home Position</source>
            <translation>Set Home Position</translation>
        </message>
        <message>
            <source>Delete Preset</source>
            <translation>Delete Preset</translation>
        </message>
        <message>
            <source>Delete Patrol Route</source>
            <translation>Delete Patrol Route</translation>
        </message>
        <message>
            <source>Add Preset</source>
            <translation>Add Preset</translation>
        </message>
        <message>
            <source>Set Patrol</source>
            <translation>Set Patrol</translation>
        </message>
        <message>
            <source>3D Positioning</source>
            <translation>3D Positioning</translation>
        </message>
        <message>
            <source>Preset</source>
            <translation>Preset</translation>
        </message>
        <message>
            <source>Patrol</source>
            <translation>Patrol</translation>
        </message>
        <message>
            <source>Focus +</source>
            <translation>Focus +</translation>
        </message>
        <message>
            <source>Focus -</source>
            <translation>Focus -</translation>
        </message>
        <message>
            <source>Zoom +</source>
            <translation>Zoom +</translation>
        </message>
        <message>
            <source>Zoom -</source>
            <translation>Zoom -</translation>
        </message>
        <message>
            <source>Speed:</source>
            <translation>Speed:</translation>
        </message>
        <message>
            <source>Light Off</source>
            <translation>Light Off</translation>
        </message>
        <message>
            <source>Light On</source>
            <translation>Light On</translation>
        </message>
        <message>
            <source>Wiper Off</source>
            <translation>Wiper Off</translation>
        </message>
        <message>
            <source>Wiper On</source>
            <translation>Wiper On</translation>
        </message>
        <message>
            <source>IR Off</source>
            <translation>IR Off</translation>
        </message>
        <message>
            <source>IR On</source>
            <translation>IR On</translation>
        </message>
        <message>
            <source>Heater Off</source>
            <translation>Heater Off</translation>
        </message>
        <message>
            <source>Heater On</source>
            <translation>Heater On</translation>
        </message>
        <message>
            <source>Snow Removal Off</source>
            <translation>Snow Removal Off</translation>
        </message>
        <message>
            <source>Snow Removal On</source>
            <translation>Snow Removal On</translation>
        </message>
        <message>
            <source>Function not supported.</source>
            <translation>Function not supported.</translation>
        </message>
        <message>
            <source>Please select a preset.</source>
            <translation>Please select a preset.</translation>
        </message>
        <message>
            <source>Please select a valid patrol route.</source>
            <translation>Please select a valid patrol route.</translation>
        </message>
        <message>
            <source>Do you want to delete it?</source>
            <translation>Do you want to delete it?</translation>
        </message>
    </context>
    <context>
        <name>VideoVolume</name>
        <message>
            <source>Volume</source>
            <translation>Volume</translation>
        </message>
        <message>
            <source>Silent</source>
            <translation>Silent</translation>
        </message>
        <message>
            <source>Mute</source>
            <translation>Mute</translation>
        </message>
    </context>
    <context>
        <name>ViewPanel</name>
        <message>
            <source>1-Split</source>
            <translation>1-Split</translation>
        </message>
        <message>
            <source>4-Split</source>
            <translation>4-Split</translation>
        </message>
        <message>
            <source>9-Split</source>
            <translation>9-Split</translation>
        </message>
        <message>
            <source>16-Split</source>
            <translation>16-Split</translation>
        </message>
        <message>
            <source>25-Split</source>
            <translation>25-Split</translation>
        </message>
        <message>
            <source>Rename</source>
            <translation>Rename</translation>
        </message>
        <message>
            <source>Delete</source>
            <translation>Delete</translation>
        </message>
        <message>
            <source>Default View</source>
            <translation>Default View</translation>
        </message>
        <message>
            <source>Custom View</source>
            <translation>Custom View</translation>
        </message>
        <message>
            <source>Sequence Display</source>
            <translation>Sequence Display</translation>
        </message>
        <message>
            <source>Add View</source>
            <translation>Add View</translation>
        </message>
        <message>
            <source>Menu</source>
            <translation>Menu</translation>
        </message>
        <message>
            <source>Play</source>
            <translation>Play</translation>
        </message>
        <message>
            <source>Edit View Name</source>
            <translation>Edit View Name</translation>
        </message>
        <message>
            <source>View modified successfully.</source>
            <translation>View modified successfully.</translation>
        </message>
        <message>
            <source>Do you want to delete it?</source>
            <translation>Do you want to delete it?</translation>
        </message>
    </context>
    <context>
        <name>VyCalendar</name>
        <message>
            <source>Sun</source>
            <translation>Sun</translation>
        </message>
        <message>
            <source>Mon</source>
            <translation>Mon</translation>
        </message>
        <message>
            <source>Tue</source>
            <translation>Tue</translation>
        </message>
        <message>
            <source>Wed</source>
            <translation>Wed</translation>
        </message>
        <message>
            <source>Thu</source>
            <translation>Thu</translation>
        </message>
        <message>
            <source>Fri</source>
            <translation>Fri</translation>
        </message>
        <message>
            <source>Sat</source>
            <translation>Sat</translation>
        </message>
        <message>
            <source>January</source>
            <translation>January</translation>
        </message>
        <message>
            <source>February</source>
            <translation>February</translation>
        </message>
        <message>
            <source>March</source>
            <translation>March</translation>
        </message>
        <message>
            <source>April</source>
            <translation>April</translation>
        </message>
        <message>
            <source>May</source>
            <translation>May</translation>
        </message>
        <message>
            <source>June</source>
            <translation>June</translation>
        </message>
        <message>
            <source>July</source>
            <translation>July</translation>
        </message>
        <message>
            <source>August</source>
            <translation>August</translation>
        </message>
        <message>
            <source>September</source>
            <translation>September</translation>
        </message>
        <message>
            <source>October</source>
            <translation>October</translation>
        </message>
        <message>
            <source>November</source>
            <translation>November</translation>
        </message>
        <message>
            <source>December</source>
            <translation>December</translation>
        </message>
    </context>
    <context>
        <name>VyEdit</name>
        <message>
            <source>%1 to %2</source>
            <translation>%1 to %2</translation>
        </message>
        <message>
            <source>%1 to %2 characters</source>
            <translation>%1 to %2 characters</translation>
        </message>
        <message>
            <source>%1 to %2 characters, excluding %3</source>
            <translation>%1 to %2 characters, excluding %3</translation>
        </message>
        <message>
            <source>%1 to %2 characters, including letters (a-z, A-Z), digits (0-9), underscores (_), hyphens (-), plus signs (+) and dots (.).</source>
            <translation>%1 to %2 characters, including letters (a-z, A-Z), digits (0-9), underscores (_), hyphens (-), plus signs (+) and dots (.).</translation>
        </message>
        <message>
            <source>Please refer to the product page for the code.</source>
            <translation>Please refer to the product page for the code.</translation>
        </message>
        <message>
            <source>%1 to %2 characters, including letters (a-z, A-Z), digits (0-9), underscores (_), hyphens (-), plus signs (+), dots (.) and spaces.</source>
            <translation>%1 to %2 characters, including letters (a-z, A-Z), digits (0-9), underscores (_), hyphens (-), plus signs (+), dots (.) and spaces.</translation>
        </message>
    </context>
    <context>
        <name>VyManagerAboutDlg</name>
        <message>
            <source>Version:</source>
            <translation>Version:</translation>
        </message>
        <message>
            <source>Mobile app</source>
            <translation>Mobile app</translation>
        </message>
        <message>
            <source>OK</source>
            <translation>OK</translation>
        </message>
        <message>
            <source>%1 Video Management Software</source>
            <translation>%1 Video Management Software</translation>
        </message>
        <message>
            <source>About %1</source>
            <translation>About %1</translation>
        </message>
        <message>
            <source>%1(%2) Built on %3 %4</source>
            <translation>%1(%2) Built on %3 %4</translation>
        </message>
    </context>
    <context>
        <name>VyMulitLineEdit</name>
        <message>
            <source>%1 to %2 characters</source>
            <translation>%1 to %2 characters</translation>
        </message>
    </context>
</TS>
