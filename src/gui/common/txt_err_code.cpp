/*
 * Maps the service's numeric result codes to translated messages and shapes them for use inside
 * other sentences. The one instance fills its table in the constructor, so each text is translated
 * once, in the language installed at the first GetInstance. GetText falls back to a generated
 * "Unknown error" text. GetInlineText runs the found or fallback text through InlineText, and
 * SearchFailedText builds its sentence from that inline form.
 */
#include "gui/common/txt_err_code.h"

TxtErrCode* TxtErrCode::GetInstance()
{
    // Lives until the process ends; pages keep asking it until the last window is gone.
    static TxtErrCode instance;
    // Every caller gets the same object, so the table is built only once.
    return &instance;
}

TxtErrCode::TxtErrCode()
{
    // Filled here and nowhere else: later language changes do not alter the texts already stored.
    InitMap();
}

QString TxtErrCode::GetText(int code) const
{
    // A single lookup. QMap::value would not let a missing key be told from a stored empty text.
    const auto it = m_oTexts.constFind(code);
    if (it != m_oTexts.constEnd()) {
        return it.value();
    }
    // Codes with no entry land here. For example 2007 has no entry, so it gives "Unknown
    // error(2007).", and its inline form is "unknown error(2007)".
    return tr("Unknown error(%1).").arg(code);
}

QString TxtErrCode::GetInlineText(int code) const
{
    // The fallback text goes through the same shaping as a found one.
    return InlineText(GetText(code));
}

QString TxtErrCode::SearchFailedText(int code, const QStringList& cameras) const
{
    // The inline form fills the parentheses. For code 9 and cameras A and B this gives "Recordings
    // could not be searched (timed out): A, B."
    return tr("Recordings could not be searched (%1): %2.")
        .arg(GetInlineText(code), cameras.join(QStringLiteral(", ")));
}

QString TxtErrCode::InlineText(const QString& text)
{
    // Counted next to the Latin full stop, so texts in either script are judged alike.
    static const QChar kIdeographicStop(0x3002);
    static const QString kEllipsis = QStringLiteral("...");

    // Every dot counts, not only sentence ends. Code 15's text has two and so comes back
    // unchanged.
    const int stops = text.count(QLatin1Char('.'));
    // Either kind of stop counted twice or more marks several sentences. The two counts are not
    // added together.
    const bool severalSentences = stops > 1 || text.count(kIdeographicStop) > 1;
    // "Connecting..." is one sentence for all its dots.
    const bool oneEllipsis = stops == 3 && text.contains(kEllipsis);
    // "Connecting..." has three dots and an ellipsis, so it is shaped: it becomes "connecting..."
    // and keeps its dots.
    if (severalSentences && !oneEllipsis) {
        return text;
    }

    QString shaped = text;
    // Only the first character is lowered. The rest of the sentence keeps its case.
    if (!shaped.isEmpty() && shaped.at(0).isUpper()) {
        shaped[0] = shaped.at(0).toLower();
    }
    // Only one trailing stop is dropped, and never one that ends an ellipsis. "Timed out." becomes
    // "timed out".
    if (!shaped.endsWith(kEllipsis) && (shaped.endsWith(QLatin1Char('.')) || shaped.endsWith(kIdeographicStop))) {
        shaped.chop(1);
    }
    return shaped;
}

// Codes fall into the bands that the headings name: single and double digits, then the 1000s,
// 2000s, 5000s and 8000s. Numbers inside a band are not all used, and any missing one reads as
// unknown. Several texts repeat under different codes, so a text alone does not identify its code.
void TxtErrCode::InitMap()
{
    // General results
    m_oTexts.insert(1, tr("Failed."));
    // Codes 1 to 16 are consecutive. Code 1's text is also code 5094's.
    m_oTexts.insert(2, tr("Invalid parameter."));
    m_oTexts.insert(3, tr("System failed."));
    m_oTexts.insert(4, tr("Function not supported."));
    m_oTexts.insert(5, tr("Insufficient memory."));
    m_oTexts.insert(6, tr("I/O failed."));
    m_oTexts.insert(7, tr("The object already exists."));
    m_oTexts.insert(8, tr("Object not found."));
    m_oTexts.insert(9, tr("Timed out."));
    m_oTexts.insert(10, tr("Not match."));
    m_oTexts.insert(11, tr("The task is being processed."));
    m_oTexts.insert(12, tr("Each process allows only one user to log in."));
    m_oTexts.insert(13, tr("Server busy."));
    m_oTexts.insert(14, tr("Range exceeded."));
    // This text holds two sentences, so its inline form is the full text unchanged, capital and
    // stop included.
    m_oTexts.insert(
        15, tr("Storage in MJPEG and JPEG format is not supported. Please check the video compression format."));
    m_oTexts.insert(16, tr("No more channels are allowed."));

    // Database
    m_oTexts.insert(1000, tr("Failed to connect to database."));
    // The database band runs without gaps from 1000 to 1003.
    m_oTexts.insert(1001, tr("Failed to operate database."));
    m_oTexts.insert(1002, tr("Auto submitting mode."));
    m_oTexts.insert(1003, tr("Database operation exception."));

    // Service
    m_oTexts.insert(2000, tr("SDK initialization failed."));
    // The service band starts at 2000. Its entries continue through 2056 with gaps.
    m_oTexts.insert(2001, tr("Failed to call SOAP."));
    m_oTexts.insert(2002, tr("Storage resources not configured."));
    m_oTexts.insert(2003, tr("Invalid device capability format."));
    // This is the ellipsis case in InlineText: it keeps its three dots when used inline.
    m_oTexts.insert(2004, tr("Connecting..."));
    m_oTexts.insert(2005, tr("Disconnected."));
    m_oTexts.insert(2006, tr("Mandatory equipment IP address information."));
    // 2007 and 2008 have no entry and fall back to the unknown text.
    m_oTexts.insert(2009, tr("Incorrect device password."));
    m_oTexts.insert(2010, tr("Device IP conflict."));
    m_oTexts.insert(2011, tr("Start configuration."));
    m_oTexts.insert(2012, tr("Configuration completed."));
    m_oTexts.insert(2013, tr("Configuration not modified."));
    m_oTexts.insert(2014, tr("Server mode."));
    m_oTexts.insert(2015, tr("Invalid protocol content."));
    m_oTexts.insert(2016, tr("The preset does not exist."));
    m_oTexts.insert(2017, tr("The alarm plan does not exist."));
    // 2018 has no entry either.
    m_oTexts.insert(2019, tr("The camera does not exist."));
    m_oTexts.insert(2020, tr("Camera offline."));
    m_oTexts.insert(2021, tr("The camera is not a PTZ camera and you cannot add a preset."));
    m_oTexts.insert(2022, tr("No more recordings can be downloaded and played."));
    m_oTexts.insert(2023, tr("The user is offline."));
    m_oTexts.insert(2024, tr("Space is less than the original."));
    m_oTexts.insert(2025, tr("Encoding capability not supported."));
    m_oTexts.insert(2026, tr("You do not have permission."));
    m_oTexts.insert(2027, tr("The view name already exists."));
    m_oTexts.insert(2028, tr("The e-map name already exists."));
    m_oTexts.insert(2029, tr("The hot spot name already exists."));
    m_oTexts.insert(2030, tr("The hot zone name already exists."));
    m_oTexts.insert(2031, tr("The device name already exists."));
    m_oTexts.insert(2032, tr("The IP address already exists."));
    m_oTexts.insert(2033, tr("The name already exists."));
    // Past tense for a device already removed. 2039 below covers a device never registered.
    m_oTexts.insert(2034, tr("The device has been deleted."));
    m_oTexts.insert(2035, tr("Connection failed."));
    m_oTexts.insert(2036, tr("The device name has already been registered."));
    m_oTexts.insert(2037, tr("The register code does not exist."));
    m_oTexts.insert(2038, tr("The device has already been registered."));
    m_oTexts.insert(2039, tr("The device has not been registered."));
    // 2040 to 2042 each add a second sentence with advice. Inline, they stay whole.
    m_oTexts.insert(2040, tr("Failed to connect to the SMTP server. Please check server settings."));
    m_oTexts.insert(2041, tr("Authorization on the SMTP server failed. Please check the username or password."));
    m_oTexts.insert(2042, tr("Failed to send the email. Please check the recipient's address."));
    m_oTexts.insert(2043, tr("Screen channel occupied."));
    m_oTexts.insert(2044, tr("Channel occupied."));
    m_oTexts.insert(2045, tr("Failed to set layout."));
    m_oTexts.insert(2046, tr("Max splice exceeded."));
    m_oTexts.insert(2047, tr("Layout occupied."));
    m_oTexts.insert(2048, tr("Splice occupied."));
    m_oTexts.insert(2049, tr("Channel is not bound."));
    m_oTexts.insert(2050, tr("Cascade splice not supported."));
    m_oTexts.insert(2051, tr("Failed to set splice."));
    // A two-sentence check does not apply here: one full stop, so it is shaped like any other
    // single sentence.
    m_oTexts.insert(2052, tr("The user you share device with should not be yourself."));
    m_oTexts.insert(2053, tr("Invalid keyboard number for the camera."));
    m_oTexts.insert(2054, tr("Invalid keyboard number for the decoder."));
    m_oTexts.insert(2055, tr("Invalid keyboard number for the window."));
    m_oTexts.insert(2056, tr("Invalid window number. "));

    // Device
    m_oTexts.insert(5000, tr("Operation failed."));
    // The device band starts at 5000. Each entry holds one code; the numbers are not consecutive.
    m_oTexts.insert(5001, tr("Device stream full."));
    m_oTexts.insert(5002, tr("No more streams are allowed or the stream type is not enabled in the device."));
    m_oTexts.insert(5003, tr("Device stream terminated."));
    m_oTexts.insert(5004, tr("The device stream does not exist."));
    m_oTexts.insert(5005, tr("User password has been modified."));
    m_oTexts.insert(5006, tr("User has been deleted."));
    m_oTexts.insert(5007, tr("User mode changed."));
    m_oTexts.insert(5008, tr("Failed to obtain file/folder status."));
    m_oTexts.insert(5009, tr("The file does not exist."));
    m_oTexts.insert(5010, tr("User has not been authorized."));
    m_oTexts.insert(5011, tr("The number of users reached the upper limit."));
    m_oTexts.insert(5012, tr("The user does not exist."));
    m_oTexts.insert(5013, tr("Incorrect password."));
    m_oTexts.insert(5014, tr("User failed to keep alive."));
    m_oTexts.insert(5015, tr("SDK not initialized."));
    m_oTexts.insert(5016, tr("SDK has been initialized."));
    // 5017 has no entry, so it falls back to the unknown text.
    m_oTexts.insert(5018, tr("Failed to create thread."));
    m_oTexts.insert(5019, tr("Buffer for receiving data is too small."));
    m_oTexts.insert(5020, tr("Failed to create listening socket."));
    m_oTexts.insert(5021, tr("Cannot subscribe more."));
    m_oTexts.insert(5022, tr("Failed to send request."));
    m_oTexts.insert(5023, tr("Request timed out."));
    m_oTexts.insert(5024, tr("Only admin can upgrade."));
    m_oTexts.insert(5025, tr("Upgrade has not been started yet."));
    m_oTexts.insert(5026, tr("Upgrade in process."));
    m_oTexts.insert(5027, tr("Insufficient memory for upgrade."));
    m_oTexts.insert(5028, tr("Error occurred when opening image file."));
    m_oTexts.insert(5029, tr("FLASH upgrade error."));
    m_oTexts.insert(5030, tr("Cannot load multiple upgrade processes simultaneously."));
    m_oTexts.insert(5031, tr("Upgrade timed out."));
    m_oTexts.insert(5032, tr("IP address conflict."));
    m_oTexts.insert(5033, tr("Network port mode is not supported."));
    m_oTexts.insert(5034, tr("Invalid configuration file."));
    m_oTexts.insert(5035, tr("Voice channel occupied."));
    m_oTexts.insert(5036, tr("Storage resources not allocated."));
    m_oTexts.insert(5037, tr("The route is in use and cannot be deleted."));
    m_oTexts.insert(5038, tr("The serial port mode does not match."));
    // Same wording family as 2001 in the service band, but under its own code.
    m_oTexts.insert(5039, tr("Soap error."));
    m_oTexts.insert(5040, tr("The route does not exist."));
    m_oTexts.insert(5041, tr("The number of actions in mode route reached the upper limit."));
    m_oTexts.insert(5042, tr("Network error."));
    m_oTexts.insert(5043, tr("User already logged in."));
    m_oTexts.insert(5044, tr("Authorization failed."));
    m_oTexts.insert(5045, tr("Invalid IP."));
    m_oTexts.insert(5046, tr("Storage source not found."));
    m_oTexts.insert(5047, tr("No available channel."));
    m_oTexts.insert(5048, tr("No available storage node."));
    m_oTexts.insert(5049, tr("Task full."));
    m_oTexts.insert(5050, tr("Initialized."));
    m_oTexts.insert(5051, tr("Stop when storage is full."));
    m_oTexts.insert(5052, tr("Failed to stream the video."));
    m_oTexts.insert(5053, tr("Read/write failed."));
    m_oTexts.insert(5054, tr("Service unavailable."));
    m_oTexts.insert(5055, tr("Service stopped."));
    m_oTexts.insert(5056, tr("Service running."));
    m_oTexts.insert(5057, tr("Port conflict."));
    m_oTexts.insert(5058, tr("The code already exists."));
    m_oTexts.insert(5059, tr("Incorrect content in delivered request."));
    m_oTexts.insert(5060, tr("Device upgrade failed because the version number does not match."));
    m_oTexts.insert(5061, tr("Device upgrade failed because device type does not match."));
    m_oTexts.insert(5062, tr("Device upgrade failed possibly because memory application failed."));
    m_oTexts.insert(5063, tr("Live video established."));
    m_oTexts.insert(5064, tr("Media stream not ready."));
    m_oTexts.insert(5065, tr("Resource required by live video has been occupied."));
    m_oTexts.insert(5066, tr("Failed to set the preset."));
    m_oTexts.insert(5067, tr("Failed to query presets."));
    // 5068 has no entry.
    m_oTexts.insert(5069, tr("Failed to operate the PTZ."));
    // Same text as 2026.
    m_oTexts.insert(5070, tr("You do not have permission."));
    // Same text as 5011.
    m_oTexts.insert(5071, tr("The number of users reached the upper limit."));
    m_oTexts.insert(5072, tr("Username already exists."));
    m_oTexts.insert(5073, tr("This channel is not in SXGA@60 mode and does not support layout."));
    m_oTexts.insert(5074, tr("No writing permission for the network disk."));
    // 5075 to 5089 have no entry, so the band jumps from 5074 to here.
    m_oTexts.insert(5090, tr("No more media streams can be forwarded."));
    m_oTexts.insert(5091, tr("Weak password."));
    m_oTexts.insert(5092, tr("Incorrect Username or Password."));
    m_oTexts.insert(5093, tr("Network Disconnected."));
    // Same text as code 1. This is the device band's last entry.
    m_oTexts.insert(5094, tr("Failed."));

    // Player
    m_oTexts.insert(8000, tr("Failed to initialize player."));
    // The player band runs without gaps from 8000 to 8020.
    m_oTexts.insert(8001, tr("Failed to allocate player channel."));
    m_oTexts.insert(8002, tr("The player channel does not exist."));
    m_oTexts.insert(8003, tr("Player starting stream failed."));
    m_oTexts.insert(8004, tr("Failed to start playing."));
    m_oTexts.insert(8005, tr("Playing file completed."));
    m_oTexts.insert(8006, tr("Free disk space lower than the threshold."));
    m_oTexts.insert(8007, tr("Insufficient free disk space."));
    m_oTexts.insert(8008, tr("No decoded images can be snapshot."));
    m_oTexts.insert(8009, tr("Snapshot failed in a continuous snapshot process."));
    m_oTexts.insert(8010, tr("Failed to write file."));
    m_oTexts.insert(8011, tr("File corrupted."));
    m_oTexts.insert(8012, tr("Media encoding format does not support recording."));
    m_oTexts.insert(8013, tr("Media data processing failed."));
    m_oTexts.insert(8014, tr("Receiving data failed for network failure."));
    m_oTexts.insert(8015, tr("Stream resolution changed."));
    m_oTexts.insert(8016, tr("An error occurred during two-way audio or broadcast."));
    m_oTexts.insert(8017, tr("Audio device not ready."));
    m_oTexts.insert(8018, tr("Stop manually."));
    m_oTexts.insert(8019, tr("Split by rule."));
    // The last entry: any code above 8020 gets the unknown text.
    m_oTexts.insert(8020, tr("Capacity is full."));
}
