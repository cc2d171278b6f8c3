<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.0">
<context>
	<name>QScriptManager</name>
	<message>
		<source>x</source>
		<translation type="unfinished"></translation>
		<comment>tool/sub/x</comment>
	</message>
	<message>
		<source>sub</source>
		<translation type="unfinished"></translation>
		<comment>tool</comment>
	</message>
	<message>
		<source>Hello</source>
		<translation type="unfinished"></translation>
		<comment>tool/sub/x</comment>
	</message>
	<message>
		<source>hello</source>
		<translation type="unfinished"></translation>
		<comment>tool/sub/x</comment>
	</message>
	<message>
		<source>a&amp;b</source>
		<translation type="unfinished"></translation>
		<comment>tool/sub/x</comment>
	</message>
</context>
</TS>