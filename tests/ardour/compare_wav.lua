-- Compares two 32-bit float WAV files sample by sample (CORVANE_COMPARE="A;B"): prints
-- the largest difference and fails above float rounding.
local a_path, b_path = assert(os.getenv("CORVANE_COMPARE")):match("^(.-);(.*)$")
local tolerance = 1e-6

local function read_wav(path)
	local f = assert(io.open(path, "rb"))
	local d = f:read("a")
	f:close()
	local pos, channels, kind, data = 13, nil, nil, nil
	while pos + 8 <= #d do
		local id, size = string.unpack("<c4I4", d, pos)
		if id == "fmt " then kind, channels = string.unpack("<I2I2", d, pos + 8)
		elseif id == "data" then data = d:sub(pos + 8, pos + 7 + size) end
		pos = pos + 8 + size + (size % 2)
	end
	assert(data and (kind == 3 or kind == 0xFFFE) and channels == 2, path .. ": not a stereo float WAV file")
	return data, #data // 8
end

local a, a_frames = read_wav(a_path)
local b, b_frames = read_wav(b_path)
local largest, at = 0, 0
for n = 0, math.min(a_frames, b_frames) * 2 - 1 do
	local d = math.abs(string.unpack("<f", a, n * 4 + 1) - string.unpack("<f", b, n * 4 + 1))
	if d > largest then largest, at = d, n // 2 end
end
local ok = a_frames == b_frames and largest <= tolerance
print(string.format("%s: %d frames against %d, largest difference %.3g at frame %d: %s", a_path:match("[^/]*$"),
                    a_frames, b_frames, largest, at, ok and "equal within float rounding" or "DIFFERENT"))
os.exit(ok and 0 or 1)
