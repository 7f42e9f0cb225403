-- The plug-in in Ardour, headless (ardour7-lua, Dummy backend), run by session_test.sh.
--
-- CORVANE_PHASE=create: a 48 kHz session with a stereo track "Main" that records the
-- Dummy backend's swelling sine sweep after three seconds of silence. The plug-in goes on "Main"; the script
-- lists its parameters, meter and programs, checks that Ardour's values equal the
-- plug-in's defaults, loads a factory program, sets two parameters, bounces "Main"
-- through the plug-in and saves the session.
-- CORVANE_PHASE=reload: opens that session in a fresh process, checks that every
-- parameter came back and bounces again.
--
-- Both phases write WAV files into CORVANE_WORK for session_test.sh to compare with
-- corvane-render, and the values Ardour shows into CORVANE_WORK/<format>-<phase>.values.

local format = assert(os.getenv("CORVANE_FORMAT"))       -- VST3 or LV2
local phase = assert(os.getenv("CORVANE_PHASE"))
local work = assert(os.getenv("CORVANE_WORK"))
local program = "Corvane - Drums"
local settings = { Threshold = 0.3, Ratio = 0.75 }     -- set after the program, normalised
local failures = 0

local function check(ok, what)
	print((ok and "ok:   " or "FAIL: ") .. what)
	if not ok then failures = failures + 1 end
end

-- Ardour 7.3 keeps its own value for each LV2 property control and never updates it from
-- the patch:Set messages the plug-in sends (it stores them aside, with a TODO to update the
-- control), and JUCE 7.0.5's LV2 wrapper ignores Ardour's patch:Get. Ardour's copies of
-- the LV2 values after insertion, after a program and the meter are reported, not checked:
-- the bounces show what the plug-in itself holds.
local function check_shown(ok, what)
	if format == "LV2" and not ok then
		print("known (Ardour 7.3 with JUCE 7.0.5's LV2): " .. what)
	else
		check(ok, what)
	end
end

local function wait_for_blocks() ARDOUR.LuaAPI.usleep(300000) end

---------------------------------------------------------------------------------------
-- WAV files, 32-bit float

local function read_wav(path)
	local f = assert(io.open(path, "rb"))
	local d = f:read("a")
	f:close()
	local pos, channels, kind, data = 13, nil, nil, nil
	while pos + 8 <= #d do
		local id, size = string.unpack("<c4I4", d, pos)
		if id == "fmt " then
			kind, channels = string.unpack("<I2I2", d, pos + 8)
		elseif id == "data" then
			data = d:sub(pos + 8, pos + 7 + size)
		end
		pos = pos + 8 + size + (size % 2)
	end
	assert(data and (kind == 3 or kind == 0xFFFE), path .. ": not a float WAV file")
	local frames = #data // (4 * channels)
	local out = {}
	for c = 1, channels do out[c] = {} end
	local i = 1
	for n = 1, frames do
		for c = 1, channels do
			out[c][n] = string.unpack("<f", data, i)
			i = i + 4
		end
	end
	return out
end

local function write_wav(path, chans)
	local frames = #chans[1]
	local body = {}
	for n = 1, frames do
		body[n] = string.pack("<ff", chans[1][n], chans[2][n])
	end
	local data = table.concat(body)
	local f = assert(io.open(path, "wb"))
	f:write("RIFF", string.pack("<I4", 36 + #data), "WAVE",
	        "fmt ", string.pack("<I4I2I2I4I4I2I2", 16, 3, 2, 48000, 48000 * 8, 8, 32),
	        "data", string.pack("<I4", #data), data)
	f:close()
end

-- A region's channels, read from its source files.
local function region_channels(region)
	local chans = {}
	for c = 0, region:to_audioregion():n_channels() - 1 do
		chans[c + 1] = read_wav(region:source(c):to_filesource():path())[1]
	end
	return chans
end

---------------------------------------------------------------------------------------
-- The plug-in's parameters as Ardour shows them: name -> { control, descriptor }

local function parameters_of(insert)
	local result, order = {}, {}
	local automatable = insert:to_automatable()
	for param in automatable:all_automatable_params():iter() do
		local control = automatable:automation_control(param, false)
		local name = control:name()
		-- LV2 properties are named by their URI, which ends in the escaped parameter ID.
		if name:find("^property%-") then
			name = name:gsub("^.*corvane:", ""):gsub("_20", " ")
		end
		if not control:isnil() and name ~= "hidden" then
			result[name] = { control = control, desc = control:desc() }
			order[#order + 1] = name
		end
	end
	return result, order
end

local function describe(name, p)
	local d = p.desc
	local text = string.format("%-17s %9.6f  range %g..%g default %g", name, p.control:get_value(), d.lower, d.upper, d.normal)
	if d.toggled then text = text .. " toggled" end
	if d.enumeration then text = text .. " enumeration" end
	if d.unit ~= nil and d.unit ~= 0 then text = text .. " unit " .. tostring(d.unit) end
	local labels = {}
	local points = p.control:desc().scale_points
	if points ~= nil then
		for label, value in pairs(points:table()) do labels[#labels + 1] = label .. "=" .. value end
	end
	table.sort(labels)
	if #labels > 0 then text = text .. " {" .. table.concat(labels, ", ") .. "}" end
	return text
end

-- The gain reduction meter: a VST3 output parameter, or an LV2 property.
local function meter_value(insert, parameters)
	if parameters["Gain Reduction"] ~= nil then
		return parameters["Gain Reduction"].control:get_value()
	end
	local plugin = insert:plugin(0)
	for j = 0, plugin:parameter_count() - 1 do
		if plugin:parameter_label(j) == "Gain Reduction" then
			check(not plugin:parameter_is_input(j), "the meter is an output")
			return ARDOUR.LuaAPI.get_plugin_insert_param(insert, j, true)
		end
	end
	return nil
end

local function save_values(parameters, order, path)
	local f = assert(io.open(path, "w"))
	for _, name in ipairs(order) do
		f:write(string.format("%s=%.9g\n", name, parameters[name].control:get_value()))
	end
	f:close()
end

local function load_values(path)
	local values = {}
	for line in io.lines(path) do
		local name, value = line:match("^(.-)=(.*)$")
		values[name] = tonumber(value)
	end
	return values
end

local function first_region(track)
	for region in track:playlist():region_list():iter() do return region end
	return nil
end

-- Bounces the track through everything before its outputs into CORVANE_WORK.
local function bounce(track, source_region, path)
	local from = source_region:position():samples()
	local to = from + source_region:length():samples()
	local result = track:bounce_range(from, to, ARDOUR.InterThreadInfo(), track:main_outs(), false, "bounce")
	assert(not result:isnil(), "bounce failed")
	write_wav(path, region_channels(result))
	print("bounced " .. (to - from) .. " samples to " .. path)
end

---------------------------------------------------------------------------------------

local backend = AudioEngine:set_backend("None (Dummy)", "", "")
assert(backend, "no Dummy backend")
backend:set_device_name("Sine Sweep Swell")
local session_dir = work .. "/session-" .. format

if phase == "create" then
	assert(create_session(session_dir, "corvane", 48000), "could not create the session")
	check(Session:nominal_sample_rate() == 48000, "session at 48 kHz (" .. Session:nominal_sample_rate() .. ")")

	local track_lists = {}
	local function stereo_track(name)
		-- front() refers into the list: keep the list alive.
		local list = Session:new_audio_track(2, 2, nil, 1, name, ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, false)
		track_lists[#track_lists + 1] = list
		local t = list:front()
		assert(not t:isnil(), "could not add the track " .. name)
		t:input():disconnect_all(nil)
		-- Silence while stopped: the plug-in settles before each bounce.
		t:monitoring_control():set_value(ARDOUR.MonitorChoice.MonitorDisk, PBD.GroupControlDisposition.NoGroup)
		t:rec_enable_control():set_value(1, PBD.GroupControlDisposition.NoGroup)
		return t
	end
	local main = stereo_track("Main")

	-- Record: three seconds of silence, in which a fresh instance's parameter glides settle
	-- as they did in this one, then three seconds of signal.
	Session:goto_start(false)
	Session:maybe_enable_record(false)
	Session:request_roll(ARDOUR.TransportRequestSource.TRS_UI)
	sleep(3)
	main:input():audio(0):connect("system:capture_1")
	main:input():audio(1):connect("system:capture_2")
	sleep(3)
	Session:request_stop(false, false, ARDOUR.TransportRequestSource.TRS_UI)
	sleep(1)
	Session:disable_record(false, true)
	for _, t in ipairs({ main }) do
		t:rec_enable_control():set_value(0, PBD.GroupControlDisposition.NoGroup)
		t:input():disconnect_all(nil)
	end
	local recorded = first_region(main)
	assert(recorded, "nothing was recorded")
	-- The region's own fades would shape what reaches the plug-in.
	recorded:to_audioregion():set_fade_in_active(false)
	recorded:to_audioregion():set_fade_out_active(false)
	write_wav(work .. "/input.wav", region_channels(recorded))

	-- Scan results and insertion.
	local info
	for p in ARDOUR.LuaAPI.list_plugins():iter() do
		if p.name == "Corvane" and ((format == "VST3" and p.type == ARDOUR.PluginType.VST3)
		                            or (format == "LV2" and p.type == ARDOUR.PluginType.LV2)) then
			info = p
		end
	end
	assert(info, format .. ": Ardour did not find the plug-in")
	print(format .. ": found " .. info.name .. " (" .. info.unique_id .. ")")
	local proc = ARDOUR.LuaAPI.new_plugin(Session, info.unique_id, info.type, "")
	assert(not proc:isnil(), "could not instantiate the plug-in")
	check(main:add_processor_by_index(proc, 0, nil, true) == 0, "inserted on the stereo track")
	local insert = proc:to_plugininsert()
	local plugin = insert:plugin(0)
	print(string.format("pins: %d in, %d out, side chain %s", insert:input_streams():n_audio(),
	                    insert:output_streams():n_audio(), tostring(insert:has_sidechain())))
	wait_for_blocks()

	-- Parameters and meter as Ardour shows them.
	local parameters, order = parameters_of(insert)
	print("parameters after insertion:")
	for _, name in ipairs(order) do
		print("  " .. describe(name, parameters[name]))
	end
	for _, name in ipairs(order) do
		local p = parameters[name]
		if name ~= "Gain Reduction" and name ~= "Bypass" and name ~= "Enabled" and name ~= "Free Wheeling" then
			check_shown(math.abs(p.control:get_value() - p.desc.normal) < 1e-6,
			      string.format("%s: Ardour shows the plug-in's default %g (shows %g)", name, p.desc.normal, p.control:get_value()))
		end
	end
	check(meter_value(insert, parameters) ~= nil, "the gain reduction meter is there: " .. tostring(meter_value(insert, parameters)))

	-- Programs.
	-- Programs: Ardour lists LV2 presets without an instance, VST3 programs only through one.
	local listed = {}
	for preset in info:get_presets(false):iter() do listed[#listed + 1] = preset.label end
	print("programs listed: " .. table.concat(listed, "; "))
	local found = 0
	for name in assert(os.getenv("CORVANE_PROGRAMS")):gmatch("[^;]+") do
		local preset = plugin:preset_by_label(name)
		if preset and preset.valid then found = found + 1 else print("missing program: " .. name) end
	end
	check(found == 15, "the plug-in offers the 15 factory programs (" .. found .. ")")

	-- A factory program, then two parameters.
	local preset = plugin:preset_by_label(program)
	assert(preset and preset.valid, "no program " .. program)
	check(plugin:load_preset(preset), "loaded " .. program)
	wait_for_blocks()
	for name, value in pairs(settings) do
		parameters[name].control:set_value(value, PBD.GroupControlDisposition.NoGroup)
	end
	wait_for_blocks()
	print("parameters after the program and the settings:")
	for _, name in ipairs(order) do
		print("  " .. describe(name, parameters[name]))
	end
	for name, value in pairs(settings) do
		check(math.abs(parameters[name].control:get_value() - value) < 1e-6, name .. " set")
	end
	check_shown(parameters["Detector"].control:get_value() ~= parameters["Detector"].desc.normal
	      or parameters["Attack"].control:get_value() ~= parameters["Attack"].desc.normal,
	      "Ardour shows the program's values")

	bounce(main, recorded, work .. "/" .. format .. "-create.wav")
	check_shown(meter_value(insert, parameters) > 0, "the meter moved: " .. meter_value(insert, parameters))

	save_values(parameters, order, work .. "/" .. format .. "-create.values")
	check(Session:save_state("", false, false, false, false, false) == 0, "session saved")
	close_session()
else
	assert(load_session(session_dir, "corvane"), "could not open the session")
	local main = Session:route_by_name("Main"):to_track()
	local insert = main:nth_plugin(0):to_insert()
	assert(not insert:isnil(), "the plug-in is gone")
	wait_for_blocks()
	local parameters, order = parameters_of(insert)
	local saved = load_values(work .. "/" .. format .. "-create.values")
	print("parameters after reloading:")
	for _, name in ipairs(order) do
		print("  " .. describe(name, parameters[name]))
	end
	for _, name in ipairs(order) do
		if name ~= "Gain Reduction" then
			check_shown(math.abs(parameters[name].control:get_value() - saved[name]) < 1e-6,
			      string.format("%s came back: %g (saved %g)", name, parameters[name].control:get_value(), saved[name]))
		end
	end
	bounce(main, first_region(main), work .. "/" .. format .. "-reload.wav")
	close_session()
end

print(failures == 0 and (format .. " " .. phase .. ": passed") or (format .. " " .. phase .. ": " .. failures .. " failed"))
os.exit(failures == 0 and 0 or 1)
